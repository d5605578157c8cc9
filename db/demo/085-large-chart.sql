/* Demo year: the detailed charts of the council (2) and the health fund (3). A large city's
   entities keep thousands of detail accounts below the analytic accounts they share; SCALE
   gives each of the two entities 125 of them per unit (12 500 each at scale 100), spread over
   the shared analytic accounts. Each detail account takes its parent's court account, except
   one in seven, which is left for the user to relate, and has one December posting (debit on
   the detail account, credit on its parent), so the chart mapping lists it.
   Only entities 2 and 3 are touched: the city hall's files are the same at every scale. */

SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE VARIABLE SCALE INTEGER;
DECLARE VARIABLE E INTEGER;
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE PARENTS INTEGER;
DECLARE VARIABLE J INTEGER;
DECLARE VARIABLE HOW_MANY INTEGER;
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE P VARCHAR(30);
DECLARE VARIABLE T VARCHAR(120);
DECLARE VARIABLE DC CHAR(1);
DECLARE VARIABLE C VARCHAR(30);
DECLARE VARIABLE S VARCHAR(10);
DECLARE VARIABLE B VARCHAR(30);
DECLARE VARIABLE V NUMERIC(15,2);
DECLARE VARIABLE D DATE;
DECLARE VARIABLE ID BIGINT;
BEGIN
  SELECT SCALE FROM DEMO_SETTINGS INTO :SCALE;
  SELECT COUNT(*) FROM CONPLA WHERE TIP = 'A' AND BALCO NOT LIKE '1112%' INTO :PARENTS;
  N = SCALE * 125;
  E = 2;
  WHILE (E <= 3) DO
  BEGIN
    J = 0;
    FOR SELECT BALCO, TITCO, D_C, CODIGO_TCE, SEQ_TCE FROM CONPLA
         WHERE TIP = 'A' AND BALCO NOT LIKE '1112%' ORDER BY BALCO
        INTO :P, :T, :DC, :C, :S DO
    BEGIN
      HOW_MANY = N / PARENTS + IIF(J < MOD(N, PARENTS), 1, 0);
      K = 1;
      WHILE (K <= HOW_MANY) DO
      BEGIN
        B = P || LPAD(K, 4, '0');
        INSERT INTO CONPLA_VESK (EMPRESA, BALCO, TITCO, TIP, D_C, CREDIT, DEBIT, SALDO,
                                 CODIGO_TCE, SEQ_TCE, DT_INSERIR)
        VALUES (:E, :B, SUBSTRING(:T || ' - DETALHE ' || :K FROM 1 FOR 120), 'A', :DC, 0, 0, 0,
                IIF(MOD(:K + :J, 7) = 0, NULL, :C), IIF(MOD(:K + :J, 7) = 0, NULL, :S), '2011-01-01');
        V = MOD(K * 37 + J * 101 + E * 11, 9000) + 100.25;
        D = DATEADD(MOD(K + J, 28) DAY TO DATE '2011-12-01');
        ID = GEN_ID(GEN_CONDIA, 2) - 1;
        INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI, HISTORICO)
        VALUES (:ID, :E, :B, :D, 3, :V, 0, 'LANÇAMENTO DE DETALHE ' || :B);
        INSERT INTO CONDIA (ID, EMPRESA, BALCO, DATAE, IE, DEBIT, CREDI, HISTORICO)
        VALUES (:ID + 1, :E, :P, :D, 3, 0, :V, 'LANÇAMENTO DE DETALHE ' || :B);
        K = K + 1;
      END
      J = J + 1;
    END
    E = E + 1;
  END
END^
SET TERM ; ^
