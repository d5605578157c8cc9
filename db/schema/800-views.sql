/* Views over the settlement sub-entries: settlements and payments per commitment. */

/* Settlement entries: one row per settled sub-entry of a commitment. */
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, NEMPG, FICHA, CODIF) AS
SELECT S.PKEMP, S.NUMSUB, S.DTLIQ, S.VALIQ, P.NEMPG, P.FICHA, P.CODIF
FROM DESSUB S
  INNER JOIN DESPES P ON P.PKEMP = S.PKEMP
WHERE S.DTLIQ IS NOT NULL;

/* Payments per commitment: one row per paid sub-entry. */
CREATE VIEW VIEWVAPAG (PKEMP, NEMPG, NUMSUB, DTPAG, VAPAG, DESCO, ORDPG, TPEM, FICHA, CODIF,
                       DATAE) AS
SELECT S.PKEMP, P.NEMPG, S.NUMSUB, S.DTPAG, S.VAPAG, S.DESCO, S.ORDPG, P.TPEM, P.FICHA, P.CODIF,
       P.DATAE
FROM DESSUB S
  INNER JOIN DESPES P ON P.PKEMP = S.PKEMP
WHERE S.DTPAG IS NOT NULL;
