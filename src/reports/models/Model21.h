#pragma once

#include "app/UserMessage.h"
#include "app/text/Decimal.h"
#include "printing/ReportDescription.h"
#include "reports/models/InventoryFrame.h"

#include <optional>

namespace sigfis {

class Connection;
class Table;

// "DEMONSTRATIVO MENSAL DAS OPERAÇÕES" of the store: one row of amounts, worked out from the
// stock and the assets of the month, edited by the user, kept as the data packet
// "MODELO21_RJ.XML" of the year's data folder and printed with a declaration of the stock value.
enum class Model21Type {
    None,
    Consumo,    // "Material de Consumo"
    Permanente, // "Material Permanente"
    Ambos,      // "Ambos (Consumo e Permanente)"
};

struct Model21Row {
    int Empresa = 0;
    Decimal SALDO_ANTERIOR;
    Decimal COMPRAS;
    Decimal DOACOES;
    Decimal TRANSFERENCIAS;
    Decimal DEVOLUCOES;
    Decimal SOMA_ENTRADAS;
    Decimal REQUISICAO_USO;
    Decimal BAIXAS;
    Decimal SOMA_SAIDAS;
    Decimal VALORES_ESTOQUE;
    QString VALOREXTENSO;

    // What the window's panel shows: "Saldo das Entradas", "Saldo das Saídas" and
    // "VALORES EM ESTOQUE" (entries less exits).
    Decimal entries() const;
    Decimal exits() const;
    Decimal stock() const { return entries() - exits(); }
    // Writes the three sums and the declaration, as "Salvar" does.
    void applySums(const QString& PeriodoFimBr);
};

// "Declaro que o estoque em 31/03/2011 de Material de Consumo, importa em R$ 1.234,56 ( UM MIL,
// DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS )".
QString model21Declaration(const QString& PeriodoFimBr, const Decimal& stock);

// "Escolha um Tipo antes de Prosseguir!" while no type is chosen.
std::optional<UserMessage> checkModel21Type(Model21Type type);

// The row of a type: consumption material from the stock procedure of the month (products whose
// account does not start with 331), permanent material from the assets whose account does, or
// both added together. Its sums and declaration are filled in.
Model21Row computeModel21(Connection& connection, const ReportContext& context, Model21Type type);

// "MODELO21_RJ.XML" of the year's data folder (which ends with a separator).
QString model21Path(const QString& dataFolder);
Table model21Table(const Model21Row& row);
Model21Row model21FromTable(const Table& table); // its first row; throws AppError when it lacks one
// Replaces the file as a whole: a failed save leaves the previous file as it was.
// "Arquivo Gravado com Sucesso!", or "Ocorreu um erro na gravação. Tente Novamente!".
UserMessage saveModel21(const QString& path, const Model21Row& row);

ModelFrame loadModel21Frame(Connection& connection, const ReportContext& context);
ReportDescription buildModel21Report(const Model21Row& row, Model21Type type,
                                     const ReportContext& context, const ModelFrame& frame);

} // namespace sigfis
