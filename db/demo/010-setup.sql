/* Demo year: settings of the generator and its helper procedures. Every object created here
   is named DEMO_* and dropped by 990-cleanup.sql once the year is built.

   SCALE multiplies the volume of the busiest month (PEAK_MONTH): about 1 250 commitments and
   10 000 journal lines per unit of scale; the other months keep a small town's volume.
   SEED starts every pseudo-random sequence, so the same settings give the same database. */

CREATE TABLE DEMO_SETTINGS (
  SCALE      INTEGER NOT NULL,
  SEED       INTEGER NOT NULL,
  PEAK_MONTH INTEGER NOT NULL
);
INSERT INTO DEMO_SETTINGS (SCALE, SEED, PEAK_MONTH) VALUES (1, 20110301, 3);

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
