#pragma once

#include "app/UserMessage.h"

#include <QList>
#include <QString>

namespace sigfis {

class Connection;

// "Verificar Unidade Orçamentária": commitments carried over from earlier years whose former
// budget unit is not a budget unit of the current year.
struct UnitProblem {
    QString EMPRESA;
    QString TIPO;
    QString CHAVE;
    QString VALOR;
    QString ERRO;
    QString SOLUCAO;
};

struct UnitCheckResult {
    QString statement;           // as shown to people, with the year written in
    QList<UnitProblem> problems; // in the statement's order
};

UnitCheckResult checkBudgetUnits(Connection& connection, const QString& mexer);

// The message when nothing was found.
UserMessage noUnitProblemsMessage();

} // namespace sigfis
