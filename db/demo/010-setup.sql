/* Demo year: settings of the generator and its helper procedures. Every object created here
   is named DEMO_* and dropped by 990-cleanup.sql once the year is built.

   SCALE multiplies the volume of the busiest month (PEAK_MONTH): about 1 250 commitments and
   10 000 journal lines per unit of scale; the other months keep a small town's volume.
   SEED starts every pseudo-random sequence, so the same settings give the same database.
   SHAPE chooses the kind of year: 0 the standard one; 1 a varied one, built to differ from it
   (many more creditors, contracts and appropriation lines, settlements paid in several parts
   from many bank accounts, long texts with accents and line breaks, and a large share of rows
   the error log must catch). Every branch on SHAPE leaves the standard year as it is. */

CREATE TABLE DEMO_SETTINGS (
  SCALE      INTEGER NOT NULL,
  SEED       INTEGER NOT NULL,
  PEAK_MONTH INTEGER NOT NULL,
  SHAPE      INTEGER NOT NULL
);
INSERT INTO DEMO_SETTINGS (SCALE, SEED, PEAK_MONTH, SHAPE) VALUES (1, 20110301, 3, 0);

/* Court reference tables as the REFBAS module publishes them; the workspace builder writes
   them out as data packets before the cleanup drops them. */
CREATE TABLE DEMO_REF_FONTE (
  CODIGO    VARCHAR(20) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(80)
);
CREATE TABLE DEMO_REF_DESPESA (
  CODIGO    VARCHAR(20) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(120),
  TIPO      CHAR(1)
);
CREATE TABLE DEMO_REF_RECEITA (
  ANO       CHAR(4) NOT NULL,
  CODIGO    VARCHAR(20) NOT NULL,
  DESCRICAO VARCHAR(120),
  TIPO      CHAR(1),
  PRIMARY KEY (ANO, CODIGO)
);
CREATE TABLE DEMO_REF_CONTAS (
  CONTA     VARCHAR(20) NOT NULL PRIMARY KEY,
  DESCRICAO VARCHAR(120),
  TIPO      CHAR(1),
  SEQ       VARCHAR(10)
);

SET TERM ^ ;

/* Next value of the Park-Miller generator: stays within 1 .. 2^31-2 and never overflows
   BIGINT. */
CREATE PROCEDURE DEMO_NEXT (S BIGINT) RETURNS (R BIGINT)
AS
BEGIN
  R = MOD(S * 48271, 2147483647);
  IF (R = 0) THEN R = 1;
  SUSPEND;
END^

/* A valid CPF from a nine-digit base, punctuated as 000.000.000-00. */
CREATE PROCEDURE DEMO_CPF (BASE BIGINT) RETURNS (CPF VARCHAR(14))
AS
DECLARE VARIABLE D VARCHAR(11);
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE T INTEGER;
DECLARE VARIABLE DV INTEGER;
BEGIN
  D = LPAD(MOD(BASE, 1000000000), 9, '0');
  T = 0; I = 1;
  WHILE (I <= 9) DO
  BEGIN
    T = T + CAST(SUBSTRING(D FROM I FOR 1) AS INTEGER) * (11 - I);
    I = I + 1;
  END
  DV = 11 - MOD(T, 11); IF (DV >= 10) THEN DV = 0;
  D = D || DV;
  T = 0; I = 1;
  WHILE (I <= 10) DO
  BEGIN
    T = T + CAST(SUBSTRING(D FROM I FOR 1) AS INTEGER) * (12 - I);
    I = I + 1;
  END
  DV = 11 - MOD(T, 11); IF (DV >= 10) THEN DV = 0;
  D = D || DV;
  CPF = SUBSTRING(D FROM 1 FOR 3) || '.' || SUBSTRING(D FROM 4 FOR 3) || '.' ||
        SUBSTRING(D FROM 7 FOR 3) || '-' || SUBSTRING(D FROM 10 FOR 2);
  SUSPEND;
END^

/* A valid CNPJ from an eight-digit base and a branch number, punctuated as
   00.000.000/0000-00. */
CREATE PROCEDURE DEMO_CNPJ (BASE BIGINT, FILIAL INTEGER) RETURNS (CNPJ VARCHAR(18))
AS
DECLARE VARIABLE D VARCHAR(14);
DECLARE VARIABLE W1 VARCHAR(12) = '543298765432';
DECLARE VARIABLE W2 VARCHAR(13) = '6543298765432';
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE T INTEGER;
DECLARE VARIABLE DV INTEGER;
BEGIN
  D = LPAD(MOD(BASE, 100000000), 8, '0') || LPAD(FILIAL, 4, '0');
  T = 0; I = 1;
  WHILE (I <= 12) DO
  BEGIN
    T = T + CAST(SUBSTRING(D FROM I FOR 1) AS INTEGER) *
            CAST(SUBSTRING(W1 FROM I FOR 1) AS INTEGER);
    I = I + 1;
  END
  DV = MOD(T, 11); IF (DV < 2) THEN DV = 0; ELSE DV = 11 - DV;
  D = D || DV;
  T = 0; I = 1;
  WHILE (I <= 13) DO
  BEGIN
    T = T + CAST(SUBSTRING(D FROM I FOR 1) AS INTEGER) *
            CAST(SUBSTRING(W2 FROM I FOR 1) AS INTEGER);
    I = I + 1;
  END
  DV = MOD(T, 11); IF (DV < 2) THEN DV = 0; ELSE DV = 11 - DV;
  D = D || DV;
  CNPJ = SUBSTRING(D FROM 1 FOR 2) || '.' || SUBSTRING(D FROM 3 FOR 3) || '.' ||
         SUBSTRING(D FROM 6 FOR 3) || '/' || SUBSTRING(D FROM 9 FOR 4) || '-' ||
         SUBSTRING(D FROM 13 FOR 2);
  SUSPEND;
END^

SET TERM ; ^

/* The varied year's city hall pays from many bank accounts (numbered 1..n), and a few per
   cent of its creditors carry a document the error log must catch (numbered 1..n). */
CREATE TABLE DEMO_CONTA (
  N     INTEGER NOT NULL PRIMARY KEY,
  CONTA VARCHAR(12),
  BALCO VARCHAR(30)
);
CREATE TABLE DEMO_INVALIDO (
  N     INTEGER NOT NULL PRIMARY KEY,
  CODIF INTEGER
);

/* Long texts for the varied year: 256 descriptions of 30 to 1 000 characters, in upper and
   lower case with accents, punctuation and line breaks as users type them (CR LF, and a lone
   LF where the text was pasted from elsewhere). Rows pick one by a pseudo-random number, so
   texts vary without building one per row. */
CREATE TABLE DEMO_TEXTO (
  N     INTEGER NOT NULL PRIMARY KEY,
  TEXTO VARCHAR(1000)
);

SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE N INTEGER = 0;
DECLARE VARIABLE S BIGINT = 7177;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE W INTEGER;
DECLARE VARIABLE T VARCHAR(1100);
DECLARE VARIABLE WORD VARCHAR(40);
BEGIN
  WHILE (N < 256) DO
  BEGIN
    L = 30 + MOD(N * 613, 971);
    T = ''; W = 0;
    WHILE (CHAR_LENGTH(T) < L) DO
    BEGIN
      S = MOD(S * 48271, 2147483647);
      WORD = DECODE(MOD(S, 64),
        0, 'AQUISIÇÃO', 1, 'DE', 2, 'MATERIAL', 3, 'ELÉTRICO', 4, 'HIDRÁULICO', 5, 'PARA',
        6, 'MANUTENÇÃO', 7, 'DAS', 8, 'ESCOLAS', 9, 'MUNICIPAIS,', 10, 'CONFORME', 11, 'SOLICITAÇÃO Nº',
        12, 'ÓRGÃO', 13, 'SAÚDE', 14, 'PÚBLICA;', 15, 'CONTRATAÇÃO', 16, 'SERVIÇOS', 17, 'TÉCNICOS',
        18, 'ESPECIALIZADOS', 19, 'EM', 20, 'ENGENHARIA', 21, 'ÁREA', 22, 'URBANA E RURAL', 23, 'LOCAÇÃO',
        24, 'VEÍCULOS', 25, 'ÔNIBUS', 26, 'TRANSPORTE', 27, 'ALUNOS', 28, 'ATENÇÃO', 29, 'BÁSICA',
        30, 'EXERCÍCIO', 31, 'ORÇAMENTÁRIO', 32, 'CRÉDITO', 33, 'REFERÊNCIA:', 34, 'PROCESSO',
        35, 'ADMINISTRATIVO', 36, 'LICITAÇÃO', 37, 'PREGÃO ELETRÔNICO', 38, 'AÇÕES', 39, 'EDUCAÇÃO',
        40, 'INFÂNCIA', 41, 'CRIANÇAS', 42, 'construção', 43, 'reforma e ampliação', 44, 'prédio',
        45, 'secretaria', 46, 'município', 47, 'período', 48, 'março/2011', 49, 'medição',
        50, 'pavimentação', 51, 'drenagem', 52, 'iluminação', 53, 'ÁGUA', 54, 'ESGOTO',
        55, 'ÍNDICE', 56, 'REAJUSTE (IPCA)', 57, 'PRORROGAÇÃO', 58, 'JUSTIFICATIVA', 59, 'NOTA FISCAL',
        60, 'ÚNICA', 61, 'PARCELA 1ª', 62, 'Bº SÃO CRISTÓVÃO', 'D''ÁGUA');
      T = T || IIF(W = 0, '', ' ') || WORD;
      W = W + 1;
      /* A line break every few words: mostly CR LF, sometimes a lone LF. */
      IF (MOD(S / 64, 9) = 0 AND W > 3) THEN
      BEGIN
        T = T || IIF(MOD(S / 576, 4) = 0, ASCII_CHAR(10), ASCII_CHAR(13) || ASCII_CHAR(10));
        W = 0;
      END
    END
    INSERT INTO DEMO_TEXTO (N, TEXTO) VALUES (:N, SUBSTRING(:T FROM 1 FOR :L));
    N = N + 1;
  END
END^
SET TERM ; ^
