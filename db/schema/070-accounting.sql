/* Accounting and banks: the general chart and the entities' charts with the court's account
   and sequence, the journal, the bank accounts, and the book and bank-statement entries that
   the reconciliation matches. */

CREATE GENERATOR GEN_CONDIA;
CREATE GENERATOR GEN_ORDCAI;
CREATE GENERATOR GEN_ORDCAIBANCO;

/* The general chart of accounts, shared by the entities. */
CREATE TABLE CONPLA (
  BALCO      VARCHAR(30) NOT NULL,
  TITCO      VARCHAR(120),
  TIP        CHAR(1),                /* 'S' synthetic, 'A' analytic */
  D_C        CHAR(1),                /* nature: D, C or other */
  CREDIT     DOUBLE PRECISION,
  DEBIT      DOUBLE PRECISION,
  SALDO      DOUBLE PRECISION,
  CODIGO_TCE VARCHAR(30),            /* the court's account */
  SEQ_TCE    VARCHAR(10),            /* the court account's sequence number */
  DT_INSERIR DATE,
  DT_ALTERAR DATE,
  CONSTRAINT PK_CONPLA PRIMARY KEY (BALCO)
);

/* The chart of accounts of each entity (EMPRESA null on accounts of no entity). */
CREATE TABLE CONPLA_VESK (
  EMPRESA    INTEGER,
  BALCO      VARCHAR(30) NOT NULL,
  TITCO      VARCHAR(120),
  TIP        CHAR(1),
  D_C        CHAR(1),
  CREDIT     DOUBLE PRECISION,
  DEBIT      DOUBLE PRECISION,
  SALDO      DOUBLE PRECISION,
  CODIGO_TCE VARCHAR(30),
  SEQ_TCE    VARCHAR(10),
  DT_INSERIR DATE,
  DT_ALTERAR DATE,
  CONSTRAINT UNQ_CONPLA_VESK UNIQUE (EMPRESA, BALCO)
);
CREATE INDEX IDX_CONPLA_VESK_BALCO ON CONPLA_VESK (BALCO);

/* The accounting journal: one row per posting line. IE is the entry kind: 1 and 2 opening,
   35 and 36 closing, others the year's postings. */
CREATE TABLE CONDIA (
  ID        BIGINT NOT NULL,
  EMPRESA   INTEGER,
  BALCO     VARCHAR(30),
  DATAE     DATE,
  IE        INTEGER,
  DEBIT     NUMERIC(15,2) DEFAULT 0,
  CREDI     NUMERIC(15,2) DEFAULT 0,
  HISTORICO VARCHAR(200),
  CONSTRAINT PK_CONDIA PRIMARY KEY (ID)
);
CREATE INDEX IDX_CONDIA_DATAE ON CONDIA (DATAE);
CREATE INDEX IDX_CONDIA_BALCO ON CONDIA (BALCO, EMPRESA);

/* Banks. */
CREATE TABLE BANCOS (
  BANCO VARCHAR(3) NOT NULL,
  NOME  VARCHAR(60),
  CONSTRAINT PK_BANCOS PRIMARY KEY (BANCO)
);

/* Bank accounts, each with its ledger account and resource. */
CREATE TABLE DESCON (
  CONTA        VARCHAR(12) NOT NULL,
  EMPRESA      INTEGER,
  BANCO        VARCHAR(3),
  AGENCIA      VARCHAR(6),
  CONTAC       VARCHAR(16),          /* account number as printed */
  RECUR        VARCHAR(16),          /* resource description */
  BALCO        VARCHAR(30),          /* ledger account */
  BALCO_TCE    VARCHAR(18),
  TIPO         VARCHAR(2),
  MODCONTA     VARCHAR(2),
  TIPOCONTRATO CHAR(1),
  CONVENIO     VARCHAR(10),
  FONGRUPO     VARCHAR(3),
  FONCODIGO    VARCHAR(8),
  VINGRUPO     VARCHAR(3),
  VINCODIGO    VARCHAR(3),
  DTLAN        DATE,
  SALDOINICIAL DOUBLE PRECISION,
  SALDOBANCO   DOUBLE PRECISION,
  DEBIT        DOUBLE PRECISION,
  CREDI        DOUBLE PRECISION,
  SALDO        DOUBLE PRECISION,
  DTALTERA     DATE,
  DT_INSERIR   DATE,
  DT_ALTERAR   DATE,
  CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);
CREATE INDEX IDX_DESCON_BALCO ON DESCON (BALCO);

/* Cash and bank entries of the books (credits in, debits out), with their reconciliation. */
CREATE TABLE ORDCAI (
  REG        INTEGER NOT NULL,
  CONTA      VARCHAR(12),
  DTLAN      DATE,
  CHEQN      VARCHAR(20),
  NOME       VARCHAR(100),
  CREDI      NUMERIC(15,2) DEFAULT 0,
  DEBIT      NUMERIC(15,2) DEFAULT 0,
  CONCILIADO CHAR(1),
  DTCONCILIA DATE,
  CONSTRAINT PK_ORDCAI PRIMARY KEY (REG)
);
CREATE INDEX IDX_ORDCAI_CONTA ON ORDCAI (CONTA, DTLAN);
CREATE INDEX IDX_ORDCAI_CHEQN ON ORDCAI (CHEQN);

/* Entries of the bank statements, reconciled and booked. */
CREATE TABLE ORDCAIBANCO (
  NLANC           INTEGER NOT NULL,
  CONTA           VARCHAR(12),
  DTLAN           DATE,              /* statement date */
  CHEQN           VARCHAR(20),
  NOME            VARCHAR(100),
  CREDI           NUMERIC(15,2) DEFAULT 0,
  DEBIT           NUMERIC(15,2) DEFAULT 0,
  DTCONCILIA      DATE,
  DTCONTABILIZADO DATE,              /* booked in the accounts */
  CONSTRAINT PK_ORDCAIBANCO PRIMARY KEY (NLANC)
);
CREATE INDEX IDX_ORDCAIBANCO_CONTA ON ORDCAIBANCO (CONTA);
CREATE INDEX IDX_ORDCAIBANCO_CHEQN ON ORDCAIBANCO (CHEQN);
