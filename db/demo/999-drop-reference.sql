/* Demo year: drops the court's reference tables once they have been written out. */

DROP TABLE DEMO_REF_FONTE;
DROP TABLE DEMO_REF_DESPESA;
DROP TABLE DEMO_REF_RECEITA;
DROP TABLE DEMO_REF_CONTAS;
