/* Funding sources, with the court's code related to each (funding-source mapping). */

/* Groups of funding sources. */
CREATE TABLE FONGRUPO (
  FONGRUPO     VARCHAR(3) NOT NULL,
  FONGRUPODESC VARCHAR(100),
  CONSTRAINT PK_FONGRUPO PRIMARY KEY (FONGRUPO)
);

/* The suite's funding sources. */
CREATE TABLE FONCODIGO (
  FONCODIGO     VARCHAR(8) NOT NULL,
  FONCODIGODESC VARCHAR(250) NOT NULL,
  TIPO          CHAR(1) NOT NULL,
  FONGRUPO      VARCHAR(3),
  FONCODIGOTCE  VARCHAR(8),          /* the court's source code; empty when not related */
  CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);
