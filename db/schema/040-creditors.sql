/* Creditors, contracts and their amendments, works and their inspectors, agreements
   (convênios) with their amendments, and the resource links (vínculos) that tie an agreement
   to commitments and revenue lines. */

CREATE GENERATOR GEN_CODIF;
CREATE GENERATOR GEN_CONVENIO;

/* Creditors (suppliers, staff, partners), with CPF or CNPJ as typed. */
CREATE TABLE DESFOR (
  CODIF    INTEGER NOT NULL,
  NOME     VARCHAR(100),
  INSMF    VARCHAR(20),              /* CPF or CNPJ, with or without punctuation */
  ENDERECO VARCHAR(80),
  CIDADE   VARCHAR(60),
  UF       CHAR(2),
  CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

/* Contracts. */
CREATE TABLE CONTRATOS (
  CODIGO  VARCHAR(20) NOT NULL,
  EMPRESA INTEGER,
  NPROLI  VARCHAR(36),               /* procurement process number */
  OBJETO  VARCHAR(500),
  CODIF   INTEGER,                   /* contractor */
  DTASSI  DATE,                      /* signature */
  VIGENI  DATE,                      /* validity start */
  VIGENF  DATE,                      /* validity end */
  VEICPUB VARCHAR(60),               /* publication vehicle */
  DTPUBL  DATE,
  VALCON  NUMERIC(15,2),
  TIPOCO  VARCHAR(2),                /* contract type code */
  FLEGAL  VARCHAR(100),              /* legal basis */
  CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

/* Contract amendments. */
CREATE TABLE CONTRATOSADITAMENTO (
  CONTRATO         VARCHAR(20) NOT NULL,
  TERMO            VARCHAR(16) NOT NULL,
  DESCRICAO        VARCHAR(500),
  DTLAN            DATE,
  DATAENCERRAMENTO DATE,
  VALOR            NUMERIC(15,2),
  CONSTRAINT PK_CONTRATOSADITAMENTO PRIMARY KEY (CONTRATO, TERMO),
  CONSTRAINT FK_CONTRATOSADITAMENTO_CONTRATO FOREIGN KEY (CONTRATO) REFERENCES CONTRATOS (CODIGO)
);

/* Works inspectors. */
CREATE TABLE CADFISCAL (
  CODIGO VARCHAR(10) NOT NULL,
  NOME   VARCHAR(60),
  CREA   VARCHAR(16),
  CPF    VARCHAR(20),
  CONSTRAINT PK_CADFISCAL PRIMARY KEY (CODIGO)
);

/* Public works, with their contract and inspector. */
CREATE TABLE CADOBRA (
  CODIGO    VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(200),
  CONTRATO  VARCHAR(20),
  FISCAL    VARCHAR(10),
  DTINICIO  DATE,
  DTFIM     DATE,
  VALOR     NUMERIC(15,2),
  CONSTRAINT PK_CADOBRA PRIMARY KEY (CODIGO)
);

/* Groups of resource links. */
CREATE TABLE VINGRUPO (
  VINGRUPO     VARCHAR(3) NOT NULL,
  VINGRUPONOME VARCHAR(100),
  CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

/* Resource links (application codes). */
CREATE TABLE VINCODIGO (
  VINGRUPO      VARCHAR(3) NOT NULL,
  VINCODIGO     VARCHAR(3) NOT NULL,
  VINCODIGONOME VARCHAR(100),
  CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO)
);

/* Agreements (convênios), tied to the budget by their resource link. */
CREATE TABLE CADCONV (
  CONVENIO      INTEGER NOT NULL,
  NUMCONV       VARCHAR(16),
  EMPRESA       INTEGER,
  CODIF         INTEGER,             /* partner */
  NOME          VARCHAR(40),         /* the partner's role */
  ESPECIF       VARCHAR(1000),       /* object */
  DATA          DATE,
  DTVENC        DATE,
  DTPUB         DATE,
  LEGISLACAONUM VARCHAR(100),
  VALOR         NUMERIC(15,2),
  FONCODIGO     VARCHAR(8),
  VINGRUPO      VARCHAR(3),
  VINCODIGO     VARCHAR(3),
  CONSTRAINT PK_CADCONV PRIMARY KEY (CONVENIO)
);

/* Agreement amendments. */
CREATE TABLE CADCONVADITAMENTO (
  CONVENIO         INTEGER NOT NULL,
  TERMO            VARCHAR(16) NOT NULL,
  DESCRICAO        VARCHAR(1000),
  DTLAN            DATE,
  DATAENCERRAMENTO DATE,
  VALOR            NUMERIC(15,2),
  CONSTRAINT PK_CADCONVADITAMENTO PRIMARY KEY (CONVENIO, TERMO),
  CONSTRAINT FK_CADCONVADITAMENTO_CONVENIO FOREIGN KEY (CONVENIO) REFERENCES CADCONV (CONVENIO)
);
