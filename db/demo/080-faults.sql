/* Demo year: faults the export's error log exists to catch, in every month. Besides those
   made where their rows are built (invalid CPF/CNPJ of creditors 6, 8, 10 and 12; funding
   sources 0190 and 0191 without a court code; the licence-fee revenue line related to a
   heading item and "other revenue" to a code the court's table lacks; the works secretariat
   without its SIGFIS code; a carried-over commitment of a unit that no longer exists):
   - each month, one commitment of the city hall names a contract that does not exist and
     another a procurement process that does not exist;
   - accounts without the court's sequence: one analytic account of the city hall without any
     relationship, the general chart's revenue-forecast heading with none, and the health
     fund's suppliers account with an empty sequence. */

SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE M INTEGER = 1;
DECLARE VARIABLE D1 DATE;
BEGIN
  WHILE (M <= 12) DO
  BEGIN
    D1 = CAST('2011-' || M || '-01' AS DATE);
    UPDATE DESPES SET CONTRATO = '999/2010'
     WHERE PKEMP = (SELECT MIN(P.PKEMP) FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
                     WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND P.VADEM > 0
                       AND P.CONTRATO IS NULL AND P.DATAE BETWEEN :D1 AND :D1 + 27);
    UPDATE DESPES SET PROCLIC = '9999/2010'
     WHERE PKEMP = (SELECT MIN(P.PKEMP) FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA
                     WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND P.VADEM > 0
                       AND P.CONTRATO IS NULL AND P.PROCLIC IS NULL
                       AND P.DATAE BETWEEN :D1 AND :D1 + 27);
    M = M + 1;
  END
END^
SET TERM ; ^

UPDATE CONPLA_VESK SET SEQ_TCE = NULL, CODIGO_TCE = NULL WHERE EMPRESA = 1 AND BALCO = '29110102';
UPDATE CONPLA SET SEQ_TCE = NULL, CODIGO_TCE = NULL WHERE BALCO = '19110000';
UPDATE CONPLA_VESK SET SEQ_TCE = '' WHERE EMPRESA = 3 AND BALCO = '21210101';
