/* Installation and entities: the installation record, the accounting entities and the
   budget organisation (branches, organs, budget units, destination units). */

/* The installation record: one row with the fiscal year, the client, the signers printed by the
   payments list, the database lock raised for maintenance and a few installation options. */
CREATE TABLE CADCLI (
  MEXER            VARCHAR(4),      /* fiscal year of this database */
  CLNT1            VARCHAR(80),     /* client name */
  ENDERE           VARCHAR(80),     /* address */
  CID              VARCHAR(60),     /* city */
  UF               CHAR(2),
  CGC              VARCHAR(18),     /* tax number (CNPJ) */
  EMPRESA          INTEGER,         /* the installation's own entity */
  BLOQBANCO        CHAR(1),         /* 'S' while the database is blocked for maintenance */
  BLOQNOME         VARCHAR(60),     /* who blocked it */
  BLOQMSG          VARCHAR(255),    /* the message that user left */
  OBRIG_DIARIA_LIQ CHAR(1),         /* 'S' when per-diems are recorded at settlement */
  ESTOQUE_SETOR    CHAR(1),         /* '1' when the stock is kept per sector */
  CONN             VARCHAR(60),     /* accountant's name */
  CON              VARCHAR(60),     /* accountant's registration (CRC) */
  PREN             VARCHAR(60),     /* mayor's name */
  PRE              VARCHAR(60)      /* mayor's position */
);

/* Accounting entities (city hall, council, funds) with their SIGFIS managing-unit code and the
   persons of each role, from which the register of responsible persons is first filled. */
CREATE TABLE TABEMPRESA (
  EMPRESA               INTEGER NOT NULL,
  NOME                  VARCHAR(80),
  CODAUDESP             INTEGER,          /* SIGFIS managing-unit code */
  MNOME                 CHAR(1),          /* 'T': reports print the entity's own name and address */
  ENDERECO              VARCHAR(80),
  CGC                   VARCHAR(18),
  NOME_CONT             VARCHAR(60),  CARGO_CONTADOR  VARCHAR(50),
  RG_CONT               VARCHAR(14),  RG_EMISSOR_CONT VARCHAR(10),  CPF_CONT  VARCHAR(14),
  END_CONT              VARCHAR(50),  BAIRRO_CONT     VARCHAR(30),  CIDADE_CONT VARCHAR(60),
  UF_CONT               CHAR(2),      CEP_CONT        VARCHAR(9),   FONE_CONT VARCHAR(14),
  FILIACAO_CONT         VARCHAR(40),  EMAIL_CONT      VARCHAR(50),
  CRC_CONT              VARCHAR(20),  UF_CRC_CONT     CHAR(2),
  INIMANDATO_CONTADOR   DATE,         FIMMANDATO_CONTADOR   DATE,
  NOME_TESOU            VARCHAR(60),  CARGO_TESOU     VARCHAR(50),
  RG_TESOU              VARCHAR(14),  RG_EMISSOR_TESOU VARCHAR(10), CPF_TESOU VARCHAR(14),
  END_TESOU             VARCHAR(50),  BAIRRO_TESOU    VARCHAR(30),  CIDADE_TESOU VARCHAR(60),
  UF_TESOU              CHAR(2),      CEP_TESOU       VARCHAR(9),   FONE_TESOU VARCHAR(14),
  FILIACAO_TESOU        VARCHAR(40),  EMAIL_TESOU     VARCHAR(50),
  INIMANDATO_TESOUREIRO DATE,         FIMMANDATO_TESOUREIRO DATE,
  NOME_ORDENA           VARCHAR(60),  CARGO_ORDENA    VARCHAR(50),
  RG_ORDENA             VARCHAR(14),  RG_EMISSOR_ORDENA VARCHAR(10), CPF_ORDENA VARCHAR(14),
  END_ORDENA            VARCHAR(50),  BAIRRO_ORDENA   VARCHAR(30),  CIDADE_ORDENA VARCHAR(60),
  UF_ORDENA             CHAR(2),      CEP_ORDENA      VARCHAR(9),   FONE_ORDENA VARCHAR(14),
  FILIACAO_ORDENA       VARCHAR(40),  EMAIL_ORDENA    VARCHAR(50),
  INIMANDATO_ORDENADOR  DATE,         FIMMANDATO_ORDENADOR  DATE,
  NOME_FINAN            VARCHAR(60),  CARGO_FINAN     VARCHAR(50),
  RG_FINAN              VARCHAR(14),  RG_EMISSOR_FINAN VARCHAR(10), CPF_FINAN VARCHAR(14),
  END_FINAN             VARCHAR(50),  BAIRRO_FINAN    VARCHAR(30),  CIDADE_FINAN VARCHAR(60),
  UF_FINAN              CHAR(2),      CEP_FINAN       VARCHAR(9),   FONE_FINAN VARCHAR(14),
  FILIACAO_FINAN        VARCHAR(40),  EMAIL_FINAN     VARCHAR(50),
  INIMANDATO_FINANCAS   DATE,         FIMMANDATO_FINANCAS   DATE,
  NOME_AUTORID          VARCHAR(60),  CARGO_AUTORID   VARCHAR(50),
  RG_AUTORID            VARCHAR(14),  RG_EMISSOR_AUTORID VARCHAR(10), CPF_AUTORID VARCHAR(14),
  END_AUTORID           VARCHAR(50),  BAIRRO_AUTORID  VARCHAR(30),  CIDADE_AUTORID VARCHAR(60),
  UF_AUTORID            CHAR(2),      CEP_AUTORID     VARCHAR(9),   FONE_AUTORID VARCHAR(14),
  FILIACAO_AUTORID      VARCHAR(40),  EMAIL_AUTORID   VARCHAR(50),
  INIMANDATO_AUTORIDADE DATE,         FIMMANDATO_AUTORIDADE DATE,
  NOME_GESTOR           VARCHAR(60),  CARGO_GESTOR    VARCHAR(50),
  RG_GESTOR             VARCHAR(14),  RG_EMISSOR_GESTOR VARCHAR(10), CPF_GESTOR VARCHAR(14),
  END_GESTOR            VARCHAR(50),  BAIRRO_GESTOR   VARCHAR(30),  CIDADE_GESTOR VARCHAR(60),
  UF_GESTOR             CHAR(2),      CEP_GESTOR      VARCHAR(9),   FONE_GESTOR VARCHAR(14),
  FILIACAO_GESTOR       VARCHAR(40),  EMAIL_GESTOR    VARCHAR(50),
  INIMANDATO_GESTOR     DATE,         FIMMANDATO_GESTOR     DATE,
  CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

/* Destination units (sectors) of an entity, as the purchasing module keeps them. */
CREATE TABLE DESTINO (
  EMPRESA INTEGER NOT NULL,
  COD     VARCHAR(10) NOT NULL,
  DESTI   VARCHAR(60),
  CONSTRAINT PK_DESTINO PRIMARY KEY (EMPRESA, COD)
);

/* Branches of government (Executive, Legislative). */
CREATE TABLE TABPODER (
  PODER VARCHAR(2) NOT NULL,
  NOME  VARCHAR(60),
  CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

/* Organs of each branch. */
CREATE TABLE TABORGAO (
  PODER VARCHAR(2) NOT NULL,
  ORGAO VARCHAR(3) NOT NULL,
  NOME  VARCHAR(60),
  CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

/* Budget units, with the SIGFIS code of each (budget-unit mapping). */
CREATE TABLE TABUNIDADE (
  PODER     VARCHAR(2) NOT NULL,
  ORGAO     VARCHAR(3) NOT NULL,
  UNIDADE   VARCHAR(2) NOT NULL,
  CODLO     VARCHAR(12),             /* the suite's unit code, e.g. 02.01.001 */
  NOME      VARCHAR(60),
  CODAUDESP INTEGER,                 /* SIGFIS budget-unit code */
  CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);
CREATE UNIQUE INDEX UNQ_TABUNIDADE_CODLO ON TABUNIDADE (CODLO);

/* The picture printed in the header of the reports. */
CREATE TABLE LOGO (
  LOGO   BLOB SUB_TYPE 0,
  MOSTRA CHAR(1)
);
