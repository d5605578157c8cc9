/* Expenditure: commitments and their reversals, settlement sub-entries with their payment,
   payment shares by bank account, cheques, the documents behind payments (tickets, per-diems,
   invoices) and the revenue entries, retentions among them. */

CREATE GENERATOR GEN_PKEMP;
CREATE GENERATOR GEN_RATEIO_PAGAMENTO;
CREATE GENERATOR GEN_CHEQORD;
CREATE GENERATOR GEN_DESPESAD;
CREATE GENERATOR GEN_TCMCE_DIARIA;
CREATE GENERATOR GEN_NOTA;
CREATE GENERATOR GEN_RECEIT;

/* Commitments (empenhos); a reversal is a further row with a negative amount whose PKEMPA
   points to the commitment it reverses. */
CREATE TABLE DESPES (
  PKEMP     INTEGER NOT NULL,
  NEMPG     INTEGER,                 /* commitment number */
  PKEMPA    INTEGER,                 /* on a reversal: the commitment reversed */
  FICHA     INTEGER,                 /* appropriation line charged */
  CODIF     INTEGER,                 /* creditor */
  DATAE     DATE,
  VADEM     NUMERIC(15,2),           /* positive commitment, negative reversal */
  TPEM      VARCHAR(2),              /* OR ordinary, GL global, ES estimative, AD advance */
  CATEC     VARCHAR(16),
  SUBEM     VARCHAR(2),              /* sub-element */
  PRODU     VARCHAR(1000),           /* description */
  CONTRATO  VARCHAR(20),
  PROCLIC   VARCHAR(36),             /* procurement process number */
  PROC      VARCHAR(20),             /* administrative process number */
  DTLIQ     DATE,                    /* settlement date */
  DTPAG     DATE,                    /* payment date */
  CODLO_ANT VARCHAR(12),             /* budget unit of a carried-over commitment, as it was */
  VINGRUPO  VARCHAR(3),
  VINCODIGO VARCHAR(3),
  CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);
CREATE INDEX IDX_DESPES_FICHA ON DESPES (FICHA);
CREATE INDEX IDX_DESPES_DATAE ON DESPES (DATAE);
CREATE INDEX IDX_DESPES_PKEMPA ON DESPES (PKEMPA);
CREATE INDEX IDX_DESPES_NEMPG ON DESPES (NEMPG);
CREATE INDEX IDX_DESPES_CONTRATO ON DESPES (CONTRATO);
CREATE INDEX IDX_DESPES_VINCULO ON DESPES (VINGRUPO, VINCODIGO);

/* Settlement sub-entries of a commitment (liquidações), each with its payment once paid. */
CREATE TABLE DESSUB (
  PKEMP     INTEGER NOT NULL,
  NUMSUB    INTEGER NOT NULL,
  DTLIQ     DATE,                    /* settlement date */
  VALIQ     NUMERIC(15,2),           /* amount settled */
  DTPAG     DATE,                    /* payment date */
  VAPAG     NUMERIC(15,2),           /* amount paid */
  DESCO     NUMERIC(15,2) DEFAULT 0, /* discounts withheld on payment */
  ORDPG     VARCHAR(20),             /* payment order */
  HISTORICO VARCHAR(200),
  CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);
CREATE INDEX IDX_DESSUB_DTPAG ON DESSUB (DTPAG);
CREATE INDEX IDX_DESSUB_DTLIQ ON DESSUB (DTLIQ);

/* Payment entries split by the bank account paid from. */
CREATE TABLE RATEIO_PAGAMENTO (
  ID     INTEGER NOT NULL,
  PKEMP  INTEGER,
  NEMPG  INTEGER,
  NUMSUB INTEGER,
  ORDPG  VARCHAR(20),
  DTLAN  DATE,
  VALOR  NUMERIC(15,2),
  CHEQN  VARCHAR(20),
  CONTA  VARCHAR(12),
  CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);
CREATE INDEX IDX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);
CREATE INDEX IDX_RATEIO_PAGAMENTO_PKEMP ON RATEIO_PAGAMENTO (PKEMP);

/* Cheques (or transfers) issued for a payment order. */
CREATE TABLE CHEQORD (
  ID    INTEGER NOT NULL,
  ORDPG VARCHAR(20),
  CONTA VARCHAR(12),
  CHEQN VARCHAR(20),
  DTLAN DATE,
  VALOR NUMERIC(15,2),
  CONSTRAINT PK_CHEQORD PRIMARY KEY (ID)
);
CREATE INDEX IDX_CHEQORD_ORDPG ON CHEQORD (ORDPG);

/* Detail records of a commitment: travel tickets (TIPO 'V'), per-diems (TIPO 'D') and
   advances (TIPO 'A'). */
CREATE TABLE DESPESAD (
  ID          INTEGER NOT NULL,
  PKEMP       INTEGER NOT NULL,
  TIPO        CHAR(1),
  NUMBILH     VARCHAR(15),
  CNPJEMI     VARCHAR(20),
  NOMEEMI     VARCHAR(100),
  DATABILH    DATE,
  MOTIVO      VARCHAR(500),
  DESTINO     VARCHAR(100),
  DATASAI     DATE,
  HORASAI     VARCHAR(8),
  DATACHE     DATE,
  HORACHE     VARCHAR(8),
  MATRICULA   VARCHAR(10),
  NOMESERV    VARCHAR(60),
  VALORBILH   NUMERIC(15,2),
  DTPRESTACAO DATE,                  /* accounting date of a per-diem or an advance */
  DTAPROVACAO DATE,                  /* approval of an advance's accounts */
  OBS         VARCHAR(200),
  CONSTRAINT PK_DESPESAD PRIMARY KEY (ID)
);
CREATE INDEX IDX_DESPESAD_PKEMP ON DESPESAD (PKEMP);

/* Per-diems recorded at settlement, per settlement sub-entry. */
CREATE TABLE TCMCE_DIARIA (
  ID         INTEGER NOT NULL,
  PKEMP      INTEGER NOT NULL,
  NUMSUB     INTEGER NOT NULL,
  MATRICULA  VARCHAR(10),
  NOME       VARCHAR(60),
  CARGO      VARCHAR(50),
  MOTIVO     VARCHAR(500),
  DESTINO    VARCHAR(100),
  DT_SAIDA   DATE,
  DT_CHEGADA DATE,
  QUANTIDADE NUMERIC(5,1),
  VALOR      NUMERIC(15,2),
  CONSTRAINT PK_TCMCE_DIARIA PRIMARY KEY (ID)
);
CREATE INDEX IDX_TCMCE_DIARIA_PKEMP ON TCMCE_DIARIA (PKEMP, NUMSUB);

/* Invoices attached to a commitment. */
CREATE TABLE NOTA (
  ID    INTEGER NOT NULL,
  PKEMP INTEGER NOT NULL,
  NOTA  VARCHAR(12),                 /* invoice number, 12 characters */
  SERIE VARCHAR(3),
  DTLAN DATE,
  VALOR NUMERIC(15,2),
  CONSTRAINT PK_NOTA PRIMARY KEY (ID)
);
CREATE INDEX IDX_NOTA_PKEMP ON NOTA (PKEMP);

/* Revenue entries on the revenue lines; an entry that carries the key of a commitment is a
   retention withheld from its payment. */
CREATE TABLE RECEIT (
  REG       INTEGER NOT NULL,
  FICHA     INTEGER,                 /* revenue line */
  PKEMP     INTEGER,                 /* commitment of a retention */
  DTLAN     DATE,
  VAREC     NUMERIC(15,2),
  CONTA     VARCHAR(12),             /* bank account credited */
  HISTORICO VARCHAR(200),
  CONSTRAINT PK_RECEIT PRIMARY KEY (REG)
);
CREATE INDEX IDX_RECEIT_DTLAN ON RECEIT (DTLAN);
CREATE INDEX IDX_RECEIT_FICHA ON RECEIT (FICHA);
CREATE INDEX IDX_RECEIT_PKEMP ON RECEIT (PKEMP);
