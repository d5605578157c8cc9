/* Budget: the budget law, programmes and actions, the multi-year plan, the expenditure
   appropriations with their alterations and decrees, and the revenue side. */

CREATE GENERATOR GEN_DESORC;
CREATE GENERATOR GEN_FICHA_DESPESA;
CREATE GENERATOR GEN_FICHA_RECEITA;
CREATE GENERATOR GEN_DESALD;
CREATE GENERATOR GEN_RECALP;
CREATE GENERATOR GEN_PPAACOES;
CREATE GENERATOR GEN_RECORC;

/* Programmes of the budget. */
CREATE TABLE TABPROGRAMA (
  PROGRAMA VARCHAR(4) NOT NULL,
  NOME     VARCHAR(120),
  CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

/* Projects and activities; TIPO '1' project, '2' activity, '3' and '4' special operations. */
CREATE TABLE TABPROJATIV (
  PROJATIV VARCHAR(8) NOT NULL,
  NOME     VARCHAR(255),
  TIPO     CHAR(1),
  CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

/* Expense classifications (economic category down to the sub-element), e.g. 3.3.90.39.99. */
CREATE TABLE TABCATEC (
  CATEC VARCHAR(16) NOT NULL,
  NOME  VARCHAR(120),
  CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

/* Appropriation lines of the budget law as voted (EMPRESA null on lines of no entity). */
CREATE TABLE DESORC (
  ID        INTEGER NOT NULL,
  EMPRESA   INTEGER,
  PODER     VARCHAR(2),
  ORGAO     VARCHAR(3),
  CODLO     VARCHAR(12),
  FUNCAO    VARCHAR(2),
  SUBFUNCAO VARCHAR(3),
  PROGRAMA  VARCHAR(4),
  PROJATIV  VARCHAR(8),
  CATEC     VARCHAR(16),
  FONCODIGO VARCHAR(8),
  DOTAC     NUMERIC(15,2),
  CONSTRAINT PK_DESORC PRIMARY KEY (ID)
);
CREATE INDEX IDX_DESORC_EMPRESA ON DESORC (EMPRESA);

/* Programmes of the multi-year plan (PPA); ANO is the plan's first year. */
CREATE TABLE PPAPROG (
  CODIGO    INTEGER NOT NULL,
  ANO       INTEGER NOT NULL,
  CODDISCRI VARCHAR(4),
  DISCRI    VARCHAR(120),
  OBJET     VARCHAR(1000),
  CONSTRAINT PK_PPAPROG PRIMARY KEY (CODIGO, ANO)
);

/* Actions of the multi-year plan with the amounts of its four years. */
CREATE TABLE PPAACOES (
  ID       INTEGER NOT NULL,
  CODIGO   INTEGER NOT NULL,
  ANO      INTEGER NOT NULL,
  PROJATIV VARCHAR(8),
  DISCRI   VARCHAR(120),
  VALOR01  NUMERIC(15,2),
  VALOR02  NUMERIC(15,2),
  VALOR03  NUMERIC(15,2),
  VALOR04  NUMERIC(15,2),
  CONSTRAINT PK_PPAACOES PRIMARY KEY (ID),
  CONSTRAINT FK_PPAACOES_PPAPROG FOREIGN KEY (CODIGO, ANO) REFERENCES PPAPROG (CODIGO, ANO)
);

/* Expenditure appropriation lines (fichas) of the year's execution. Carried-over payables have
   their own lines, flagged by RPROC and with a ledger account starting 3211. A ficha number may
   repeat, so FICHA is indexed, not a key. */
CREATE TABLE DESDIS (
  FICHA      INTEGER NOT NULL,
  EMPRESA    INTEGER,
  PODER      VARCHAR(2),
  ORGAO      VARCHAR(3),
  CODLO      VARCHAR(12),
  FUNCAO     VARCHAR(2),
  SUBFUNCAO  VARCHAR(3),
  PROGRAMA   VARCHAR(4),
  PROJATIV   VARCHAR(8),
  ACAO       VARCHAR(8),
  CATEC      VARCHAR(16),
  ELEMENTO   VARCHAR(12),
  FONGRUPO   VARCHAR(3),
  FONCODIGO  VARCHAR(8),
  VINGRUPO   VARCHAR(3),
  VINCODIGO  VARCHAR(3),
  DOTAC      NUMERIC(15,2) DEFAULT 0,
  EXTRA      CHAR(1) DEFAULT 'N',   /* 'N' budgetary, 'S' extra-budgetary */
  ESPECIAL   CHAR(1),               /* 'N' ordinary line */
  CREDITO    VARCHAR(2),            /* credit type of a line opened during the year: OR, ES, EX */
  TIPO       VARCHAR(2),            /* kind of line, FM and FO for the education fund */
  RPROC      CHAR(1),               /* carried-over payables: 'S' processed, 'N' not processed */
  BALCO      VARCHAR(30),           /* ledger account of the line */
  COD_TCE    VARCHAR(18),           /* court's expense item */
  BALCO_TCE  VARCHAR(18),           /* older column of the court's item */
  DT_INSERIR DATE                   /* month in which the line is sent to SIGFIS */
);
CREATE INDEX IDX_DESDIS_FICHA ON DESDIS (FICHA);
CREATE INDEX IDX_DESDIS_EMPRESA ON DESDIS (EMPRESA);

/* Decrees that alter the budget. */
CREATE TABLE CADDECRETO (
  DECRETO   VARCHAR(20) NOT NULL,
  DTLAN     DATE,                   /* decree date */
  DATAPUB   DATE,                   /* publication date */
  LEI       VARCHAR(20),            /* law that authorises it */
  HISTORICO VARCHAR(1000),
  CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

/* Alterations of the appropriation lines. IE: '1' annulment or reinforcement, '2' excess
   revenue, '3' surplus, '4' credit operation, '5' other sources. */
CREATE TABLE DESALD (
  ID      INTEGER NOT NULL,
  FICHA   INTEGER NOT NULL,
  DTLAN   DATE,
  DECRETO VARCHAR(20),
  IE      CHAR(1),
  VALOR   NUMERIC(15,2),
  CONSTRAINT PK_DESALD PRIMARY KEY (ID)
);
CREATE INDEX IDX_DESALD_FICHA ON DESALD (FICHA);
CREATE INDEX IDX_DESALD_DTLAN ON DESALD (DTLAN);

/* Revenue items of the suite's revenue classification. */
CREATE TABLE RECTAB (
  CODRE VARCHAR(20) NOT NULL,
  NOMRE VARCHAR(60),
  CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

/* Revenue forecast of the budget law per revenue item. */
CREATE TABLE RECORC (
  ID        INTEGER NOT NULL,
  EMPRESA   INTEGER,
  CODRE     VARCHAR(20),
  FONCODIGO VARCHAR(8),
  VALOR     NUMERIC(15,2),
  CONSTRAINT PK_RECORC PRIMARY KEY (ID)
);

/* Revenue lines (fichas) of the year, with the court's revenue item related to each. */
CREATE TABLE RECDIS (
  FICHA     INTEGER NOT NULL,
  EMPRESA   INTEGER,
  CODRE     VARCHAR(20),
  FONCODIGO VARCHAR(8),
  VINGRUPO  VARCHAR(3),
  VINCODIGO VARCHAR(3),
  TOTOR     NUMERIC(15,2) DEFAULT 0,   /* forecast total */
  EXTRA     CHAR(1) DEFAULT 'N',
  BALCO     VARCHAR(30),
  COD_TCE   VARCHAR(18),
  BALCO_TCE VARCHAR(18),
  EXP_TCE   CHAR(1),
  CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);
CREATE INDEX IDX_RECDIS_EMPRESA ON RECDIS (EMPRESA);

/* Updates of the revenue forecast (negative for a reduction). */
CREATE TABLE RECALP (
  ID        INTEGER NOT NULL,
  FICHA     INTEGER NOT NULL,
  DTLAN     DATE,
  VALOR     NUMERIC(15,2),
  HISTORICO VARCHAR(200),
  CONSTRAINT PK_RECALP PRIMARY KEY (ID)
);
CREATE INDEX IDX_RECALP_FICHA ON RECALP (FICHA);
