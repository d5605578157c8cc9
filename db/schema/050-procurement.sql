/* Procurement and stock: processes with their items per supplier and cost centre, the material
   catalogue, participants, cost centres, and the stock movements of the store. */

CREATE GENERATOR GEN_NUMLIC;
CREATE GENERATOR GEN_CADPRO;
CREATE GENERATOR GEN_CENTROCUSTO;
CREATE GENERATOR GEN_MOVESTOQUE;

/* Procurement processes (licitações). */
CREATE TABLE CADLIC (
  NUMLIC  INTEGER NOT NULL,          /* internal key */
  PROCLIC VARCHAR(36),               /* process number */
  EMPRESA INTEGER,
  MODLIC  VARCHAR(4),                /* modality: CON4, TOM3, PP01 ... */
  DISCR7  VARCHAR(40),               /* judgement criterion */
  DISCR   VARCHAR(1000),             /* object */
  NUMPRO  VARCHAR(16),               /* administrative file number */
  DATAE   DATE,                      /* process date */
  DTPUB   DATE,                      /* publication */
  NOMPUBL VARCHAR(60),               /* publication medium */
  NROPUBL VARCHAR(40),
  DTENC   DATE,                      /* closing */
  DTADJ   DATE,                      /* award */
  DTHOM   DATE,                      /* ratification */
  VALOR   NUMERIC(15,2),             /* estimated value */
  CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);
CREATE INDEX IDX_CADLIC_PROCLIC ON CADLIC (PROCLIC);

/* Material and service catalogue. */
CREATE TABLE CADEST (
  CADPRO VARCHAR(20) NOT NULL,
  DISC1  VARCHAR(200),
  UNID1  VARCHAR(6),
  BALCO  VARCHAR(30),                /* ledger account of the material */
  CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);

/* Cost centres, each belonging to an entity and a destination unit. */
CREATE TABLE CENTROCUSTO (
  CODCCUSTO INTEGER NOT NULL,
  DESCR     VARCHAR(60),
  EMPRESA   INTEGER,
  DESTINO   VARCHAR(10),
  CONSTRAINT PK_CENTROCUSTO PRIMARY KEY (CODCCUSTO)
);

/* Items of a process per supplier and cost centre, with the supplier's quote; SUBEM 1 marks
   the winning quote. */
CREATE TABLE CADPRO (
  ID        INTEGER NOT NULL,
  CADPRO    VARCHAR(20),             /* catalogue item */
  NUMLIC    INTEGER,
  CODIF     INTEGER,
  FICHA     INTEGER,
  CODCCUSTO INTEGER,
  ITEM      INTEGER,
  QUAN1     NUMERIC(15,2),
  VAUN1     NUMERIC(15,2),
  SUBEM     INTEGER,
  CONSTRAINT PK_CADPRO PRIMARY KEY (ID)
);
CREATE INDEX IDX_CADPRO_NUMLIC ON CADPRO (NUMLIC);

/* Participants of a process; STATUS 'A' for an accepted (qualified) participant. */
CREATE TABLE PROLIC (
  NUMLIC INTEGER NOT NULL,
  CODIF  INTEGER NOT NULL,
  NOME   VARCHAR(100),
  STATUS CHAR(1),
  CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF)
);

/* Stock movements of the store: entries ('E') and exits ('S') of a catalogue item at a
   destination unit. */
CREATE TABLE MOVESTOQUE (
  ID      INTEGER NOT NULL,
  CADPRO  VARCHAR(20) NOT NULL,
  EMPRESA INTEGER,
  DESTINO VARCHAR(10),
  DATA    DATE NOT NULL,
  TIPO    CHAR(1) NOT NULL,
  QUAN    NUMERIC(15,3) DEFAULT 0,
  VALOR   NUMERIC(15,2) DEFAULT 0,
  CONSTRAINT PK_MOVESTOQUE PRIMARY KEY (ID),
  CONSTRAINT CHK_MOVESTOQUE_TIPO CHECK (TIPO IN ('E', 'S'))
);
CREATE INDEX IDX_MOVESTOQUE_DATA ON MOVESTOQUE (DATA);
