/*
 * Checks the choices of an export run, turns the chosen month and the installation's year into the
 * dates the writers use, and keeps the form's fields between runs in one INI section.
 * `checkParameters` must pass before `periodOf` is called, since a period needs a non-empty month
 * item. `loadRememberedParameters` and `saveRememberedParameters` share `kSection` and the same
 * key names, so whatever is saved is what is read back. Every message built here gets the same
 * "Atenção" title through `attention`.
 */
#include "export/ExportParameters.h"

#include "app/AppError.h"
#include "app/IniFile.h"
#include "app/SuiteRecords.h"

#include <QDir>
#include <QFileInfo>

namespace sigfis {
namespace {

// Only the icon and the text vary; the title is the same for every message this file builds.
UserMessage attention(UserMessage::Icon icon, const QString& text)
{
    UserMessage m;
    m.title = QStringLiteral(u"Atenção");
    m.icon = icon;
    m.text = text;
    return m;
}

// The folder dialog flag starts false; only the output-folder check sets it afterwards.
ParameterProblem problem(UserMessage::Icon icon, const QString& text, ParameterField focus)
{
    return ParameterProblem{attention(icon, text), focus, false};
}

const QString kSection = QStringLiteral("PCERJ");

} // namespace

bool ExportParameters::isTicked(const QString& fileName) const
{
    // The set holds upper-case names, so the name is upper-cased before the lookup: "abc.txt"
    // matches "ABC.TXT". An empty set leaves every file ticked.
    return !untickedFiles.contains(fileName.toUpper());
}

const QStringList& monthItems()
{
    // Built once, on the first call, and returned by reference for the rest of the program.
    static const QStringList items{
        QStringLiteral("01 - Janeiro"),  QStringLiteral("02 - Fevereiro"),
        QStringLiteral(u"03 - Março"),   QStringLiteral("04 - Abril"),
        QStringLiteral("05 - Maio"),     QStringLiteral("06 - Junho"),
        QStringLiteral("07 - Julho"),    QStringLiteral("08 - Agosto"),
        QStringLiteral("09 - Setembro"), QStringLiteral("10 - Outubro"),
        QStringLiteral("11 - Novembro"), QStringLiteral("12 - Dezembro"),
    };
    return items;
}

UserMessage managingUnitWarning()
{
    return attention(
        UserMessage::Icon::Warning,
        QStringLiteral(u"Antes de Gerar os Arquivos Certifique-se que os Relacionamentos "
                       u"da \"Unidade Gestora\"\rEstão Corretos e de Acordo Com os Códigos "
                       u"do S I G F I S!\r\rPara isso Utilize o Menu:\r   > Relacionamento "
                       u"das Tabelas\r   >> Relacionamento das Entidades Contábeis "
                       u"(VESK - SIGFIS)"));
}

bool isWholeNumber(const QString& text)
{
    // Nine digits at most keeps the value inside a 32-bit int (999999999 is below 2147483647).
    // Leading zeros pass: "0042" is accepted.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        // Only ASCII digits count, so a sign, a space or a decimal point fails: "-1", " 7" and
        // "1.5" are all refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<ParameterProblem> checkParameters(const ExportParameters& p)
{
    using Icon = UserMessage::Icon;
    // The checks run in a fixed order and the first failure is returned, so the user sees one
    // problem at a time, with the focus on its field.
    if (p.monthItem.isEmpty())
        return problem(Icon::Information, QStringLiteral(u"Escolha o Mês de Referência!"),
                       ParameterField::Month);
    if (p.responsibleName.isEmpty())
        return problem(Icon::Information,
                       QStringLiteral(u"O Campo Nome do Responsável não pode Ficar em Branco!"),
                       ParameterField::ResponsibleName);
    if (p.cpf.isEmpty())
        return problem(Icon::Information,
                       QStringLiteral(u"O Campo CPF do Responsável não pode Ficar em Branco!"),
                       ParameterField::Cpf);
    // A path that exists but is a file is refused just like an empty one. This is the only problem
    // that opens the folder dialog.
    if (p.outputFolder.isEmpty() || !QFileInfo(p.outputFolder).isDir()) {
        ParameterProblem folder =
            problem(Icon::Warning, QStringLiteral(u"Local onde o Arquivo será gerado Inexistente!"),
                    ParameterField::OutputFolder);
        folder.opensFolderDialog = true;
        return folder;
    }
    if (p.entity.isEmpty())
        return problem(Icon::Information, QStringLiteral(u"Escolha uma Entidade Contábil!"),
                       ParameterField::Entity);
    // The entity must be a number before `needsDestination` is asked about it.
    if (!isWholeNumber(p.entity))
        return problem(Icon::Information,
                       QStringLiteral(u"A Entidade Contábil deve ser um número inteiro!"),
                       ParameterField::Entity);
    // A destination made only of spaces counts as empty.
    if (needsDestination(p.entity) && p.destination.trimmed().isEmpty())
        return problem(Icon::Information, QStringLiteral(u"Escolha uma Unidade de Destino!"),
                       ParameterField::Destination);
    if (p.managingUnit.isEmpty()) {
        // Built directly rather than through `problem`, so it carries the long managing-unit
        // warning.
        return ParameterProblem{managingUnitWarning(), ParameterField::ManagingUnit, false};
    }
    return std::nullopt;
}

// Example: "03 - Março" with " 2011 " gives month "03", year "2011", first 2011-03-01, last
// 2011-03-31, SDtIni '01.03.2011' and SDtFim '31.03.2011'.
Period periodOf(const QString& monthItem, const QString& mexer)
{
    bool monthOk = false;
    bool yearOk = false;
    const QString mm = monthItem.left(2);
    const int month = mm.toInt(&monthOk);
    const int year = mexer.trimmed().toInt(&yearOk);
    if (!monthOk || month < 1 || month > 12)
        throw AppError(QStringLiteral(u"Mês de referência inválido: ") + monthItem);
    if (!yearOk || year < 1 || year > 9999)
        throw AppError(QStringLiteral(u"Exercício inválido no cadastro do cliente: ") + mexer);
    Period period;
    // Keeps the two characters as they stand in the item, not the parsed number.
    period.month = mm;
    // Padded to four digits, so a year of 987 becomes "0987".
    period.year = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    period.first = QDate(year, month, 1);
    // `daysInMonth` follows leap years: February 2012 ends on the 29th.
    period.last = QDate(year, month, period.first.daysInMonth());
    period.SDtIni =
        QStringLiteral("'01.") + mm + QLatin1Char('.') + period.year + QLatin1Char('\'');
    period.SDtFim = QLatin1Char('\'') + QString::number(period.last.day()) + QLatin1Char('.') + mm +
                    QLatin1Char('.') + period.year + QLatin1Char('\'');
    return period;
}

ExportParameters loadRememberedParameters(const QString& iniPath)
{
    const IniFile ini = IniFile::load(iniPath);
    ExportParameters p;
    // The check boxes and the unticked files are not stored here, so a loaded run has every box
    // false and every file ticked.
    p.responsibleName = ini.value(kSection, u"NOME");
    p.cpf = ini.value(kSection, u"CPF");
    p.mandateStart = ini.value(kSection, u"DATA");
    p.legalActType = ini.value(kSection, u"TIPO");
    p.outputFolder = ini.value(kSection, u"CAMINHO");
    p.managingUnit = ini.value(kSection, u"UNIDADE");
    p.entity = ini.value(kSection, u"COD_ENT");
    p.entityName = ini.value(kSection, u"NOME_ENT");
    p.monthItem = ini.value(kSection, u"PERIODO");
    p.destination = ini.value(kSection, u"COD_DESTINO");
    p.destinationName = ini.value(kSection, u"NOME_DESTINO");
    return p;
}

void saveRememberedParameters(const QString& iniPath, const ExportParameters& p)
{
    // Starts from the file's current contents, not an empty one, then sets each key of the
    // section.
    IniFile ini = IniFile::load(iniPath);
    ini.setValue(kSection, u"NOME", p.responsibleName);
    ini.setValue(kSection, u"CPF", p.cpf);
    ini.setValue(kSection, u"DATA", p.mandateStart);
    ini.setValue(kSection, u"TIPO", p.legalActType);
    ini.setValue(kSection, u"CAMINHO", p.outputFolder);
    ini.setValue(kSection, u"UNIDADE", p.managingUnit);
    ini.setValue(kSection, u"COD_ENT", p.entity);
    ini.setValue(kSection, u"NOME_ENT", p.entityName);
    ini.setValue(kSection, u"PERIODO", p.monthItem);
    ini.setValue(kSection, u"COD_DESTINO", p.destination);
    ini.setValue(kSection, u"NOME_DESTINO", p.destinationName);
    ini.save(iniPath);
}

} // namespace sigfis
