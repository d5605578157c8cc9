#pragma once

#include "app/UserMessage.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace sigfis {

// What the user chose on the export form (or on the command line) for one run.
struct ExportParameters {
    QString monthItem;       // "03 - Março"; empty when no month is chosen
    QString responsibleName; // "Nome do Secretário Municipal Resnponsável:"
    QString cpf;             // "CPF: (99999999999)"
    QString mandateStart;    // "Dt Ini. Mandato:" as typed, dd/mm/yyyy
    QString legalActType;    // "Tipo de Ato Juridico:" item text (remembered only)
    QString outputFolder;    // " Salvo Arquivos em: "
    QString entity;          // " Entidade Contábil: " code box
    QString entityName;
    QString managingUnit; // " Unidade Gestora: "
    QString destination;  // " Unidade Destino: " code box
    QString destinationName;
    bool ChRelaciona = false; // "Não Exportar Contas sem Relacionamento"
    bool chLicitacao = false; // "Não Exportar Nº de Licitação nos Empenhos"
    bool chContas = false;    // hidden: "Ignorar Contas Sem Relacionamento"
    bool chCNPJ = false;      // hidden: "Exportar Apenas Registros CPF/CNPJ Válido"
    // Files left unticked in the choice list (upper case names). Empty = every file ticked.
    QSet<QString> untickedFiles;

    bool isTicked(const QString& fileName) const; // ARQUIVO_MARCADO
};

// The twelve items of the month list, "01 - Janeiro" to "12 - Dezembro".
const QStringList& monthItems();

// The control that gets the focus after a failed check.
enum class ParameterField {
    Month,
    ResponsibleName,
    Cpf,
    OutputFolder,
    Entity,
    Destination,
    ManagingUnit
};

struct ParameterProblem {
    UserMessage message;
    ParameterField focus;
    bool opensFolderDialog = false;
};

// The warning shown when the entity has no SIGFIS managing-unit code.
UserMessage managingUnitWarning();

// The form's checks before a run, in the form's order; the first failure, or nothing.
// Besides the form's own checks, an entity code that is not a whole number is refused here,
// before any statement sees it.
std::optional<ParameterProblem> checkParameters(const ExportParameters& parameters);

// True when the text is a whole number that may be written into a statement as the entity.
bool isWholeNumber(const QString& text);

// The month of the run as the writers use it.
struct Period {
    QString month; // "03"
    QString year;  // "2011" (Mexer)
    QDate first;
    QDate last;
    QString SDtIni; // '01.03.2011' with the apostrophes
    QString SDtFim; // '31.03.2011'
};

// mm from the first two characters of the month item, the year from the installation record.
// Throws AppError when the month or the year is not a number.
Period periodOf(const QString& monthItem, const QString& mexer);

// TCERJPARAM.INI, section "PCERJ", in the data folder of the year.
ExportParameters loadRememberedParameters(const QString& iniPath);
void saveRememberedParameters(const QString& iniPath,
                              const ExportParameters& parameters); // SALVA_PARAMETROS

} // namespace sigfis
