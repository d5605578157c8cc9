/*
 * Fills RESPONSAVEIS on first use from two sources: the role columns of each TABEMPRESA row,
 * described by kRoles, and the signer keys of the settings file, described by kSettingsPersons.
 * Both build a list of field and value pairs per person and hand it to savePerson, which gives it
 * the next free number and commits it alone. Because each person is committed before the next
 * number is read, successive persons get consecutive numbers. The entity import runs only on an
 * empty table; the settings import runs whenever its keys exist and then removes them.
 */
#include "people/ResponsibleImports.h"

#include "app/AppError.h"
#include "app/IniFile.h"
#include "app/db/Connection.h"
#include "app/text/TextHelpers.h"
#include "data/EditableTable.h"
#include "people/ResponsiblePersons.h"

#include <QDate>

namespace sigfis::people {

namespace {

// One role group of TABEMPRESA.
struct RoleGroup {
    const char* suffix;   // of the columns RG_S, CPF_S, END_S, ...
    const char* name;     // the name column
    const char* position; // the position column
    const char* start;    // start and end of office
    const char* end;
    // The role as the register's lists type it. The entity table only says which role a person
    // has; the reports find signers by signature and responsibility type, so each role is given
    // the pair it signs with, and roles no report prints keep only their signature type.
    const char16_t* signatureType;
    const char16_t* responsibilityType;
};

// Six groups; ORDENA and GESTOR carry an empty responsibility type, so their persons keep only the
// signature type VISTO.
const RoleGroup kRoles[] = {
    {"CONT", "NOME_CONT", "cargo_contador", "INIMANDATO_CONTADOR", "FIMMANDATO_CONTADOR",
     u"ELABORADO", u"CONTADOR"},
    {"TESOU", "NOME_TESOU", "CARGO_TESOU", "INIMANDATO_TESOUREIRO", "FIMMANDATO_TESOUREIRO",
     u"CONFERIDO", u"TESOUREIRO"},
    {"ORDENA", "NOME_ORDENA", "CARGO_ORDENA", "INIMANDATO_ORDENADOR", "FIMMANDATO_ORDENADOR",
     u"VISTO", u""},
    {"FINAN", "NOME_FINAN", "CARGO_FINAN", "INIMANDATO_FINANCAS", "FIMMANDATO_FINANCAS",
     u"CONFERIDO", u"SECRETÁRIO DE FINANÇAS"},
    {"AUTORID", "NOME_AUTORID", "CARGO_AUTORID", "INIMANDATO_AUTORIDADE", "FIMMANDATO_AUTORIDADE",
     u"VISTO", u"PREFEITO MUNICIPAL"},
    {"GESTOR", "NOME_GESTOR", "CARGO_GESTOR", "INIMANDATO_GESTOR", "FIMMANDATO_GESTOR", u"VISTO",
     u""},
};

// For example, column("END_", "CONT") gives "END_CONT".
QString column(const char* prefix, const char* suffix)
{
    return QString::fromLatin1(prefix) + QString::fromLatin1(suffix);
}

// Appends one person and saves it at once.
void savePerson(Connection& connection, const QList<std::pair<QString, QVariant>>& values)
{
    // A fresh single-row table each time, so nothing pending from an earlier person is written
    // again.
    EditableTable person(responsibleTable());
    const int row = person.appendRow({});
    // The number is read just before this person is written, so it sees every person committed
    // before it.
    person.setValue(row, u"CODIGO", nextPersonNumber(connection));
    for (const auto& [field, value] : values)
        person.setValue(row, field, value);
    Transaction transaction = connection.begin();
    try {
        person.applyChanges(connection, transaction);
        transaction.commit();
    } catch (...) {
        // The error is rethrown without a catch above it in importFromEntities, so a failure stops
        // the import and the persons already committed stay.
        if (transaction.isActive())
            transaction.rollback();
        throw;
    }
}

QVariant dateOf(const Cursor& c, const QString& name)
{
    const int index = c.indexOf(name);
    // A missing or null column gives a null value, so the date column is written null rather than
    // failing.
    if (index < 0 || c.isNull(index))
        return QVariant();
    return c.date(index);
}

QString textOf(const Cursor& c, const QString& name)
{
    const int index = c.indexOf(name);
    // A column the entity table lacks gives empty text instead of an error, so a group without,
    // say, an RG_EMISSOR_ column still imports.
    return index < 0 ? QString() : c.text(index);
}

bool tableIsEmpty(Connection& connection)
{
    // Any single row is enough to skip the entity import, so running it a second time adds
    // nothing.
    Cursor c = connection.query(QStringLiteral("Select * From Responsaveis  "));
    const bool empty = !c.next();
    c.close();
    return empty;
}

} // namespace

int importFromEntities(Connection& connection)
{
    if (!tableIsEmpty(connection))
        return 0;
    // Read every entity first: each person is saved in a transaction of its own.
    QList<QList<std::pair<QString, QVariant>>> persons;
    Cursor c = connection.query(QStringLiteral("Select * From TabEmpresa  "));
    while (c.next()) {
        for (const RoleGroup& role : kRoles) {
            const QString name = textOf(c, QString::fromLatin1(role.name));
            // A role whose name is blank gives no person; an entity with three filled roles gives
            // three persons.
            if (E_VAZIO(name))
                continue;
            const QString s = QString::fromLatin1(role.suffix);
            const QString address = textOf(c, column("END_", role.suffix));
            // The first two characters go to DDDFONE and the rest to FONE: "8133334444" gives "81"
            // and "33334444".
            const QString phone = SO_NUMEROS(textOf(c, column("FONE_", role.suffix)));
            QList<std::pair<QString, QVariant>> p = {
                {QStringLiteral("EMPRESA"), c.integer("EMPRESA")},
                {QStringLiteral("NOME"), name},
                {QStringLiteral("CARGO"), textOf(c, QString::fromLatin1(role.position))},
                {QStringLiteral("MATRICULA"), QString()},
                {QStringLiteral("RG"), textOf(c, column("RG_", role.suffix))},
                {QStringLiteral("ORGAO_EXP"), textOf(c, column("RG_EMISSOR_", role.suffix))},
                {QStringLiteral("CPF"), textOf(c, column("CPF_", role.suffix))},
                {QStringLiteral("ENDERECO"), address},
                {QStringLiteral("NUMERO"), DIREITA(SO_NUMEROS(address), 4)},
                {QStringLiteral("COMPLEMENTO"), QString()},
                {QStringLiteral("BAIRRO"), textOf(c, column("BAIRRO_", role.suffix))},
                {QStringLiteral("MUNICIPIO"), textOf(c, column("CIDADE_", role.suffix))},
                {QStringLiteral("ESTADO"), textOf(c, column("UF_", role.suffix))},
                // The entity keeps the postcode with its hyphen (9 characters); the register
                // has room for its 8 digits.
                {QStringLiteral("CEP"), SO_NUMEROS(textOf(c, column("CEP_", role.suffix)))},
                {QStringLiteral("DDDFONE"), phone.left(2)},
                {QStringLiteral("FONE"), phone.mid(2)},
                {QStringLiteral("FILIACAO"), textOf(c, column("FILIACAO_", role.suffix))},
                {QStringLiteral("DATA_INICIO"), dateOf(c, QString::fromLatin1(role.start))},
                {QStringLiteral("DATA_FIM"), dateOf(c, QString::fromLatin1(role.end))},
                {QStringLiteral("EMAIL"), textOf(c, column("EMAIL_", role.suffix))},
                {QStringLiteral("ATIVO"), QString()},
                {QStringLiteral("TIPO_RELAT"), QString::fromUtf16(role.signatureType)},
                {QStringLiteral("TIPO_RESP"), QString::fromUtf16(role.responsibilityType)},
            };
            // Only the accountant's group has registration columns, so only that person gets CRC
            // and UF_CRC.
            if (s == u"CONT") {
                p.append({QStringLiteral("CRC"), textOf(c, QStringLiteral("CRC_CONT"))});
                p.append({QStringLiteral("UF_CRC"), textOf(c, QStringLiteral("UF_CRC_CONT"))});
            }
            persons << p;
        }
    }
    c.close();
    for (const auto& person : persons)
        savePerson(connection, person);
    // Every listed person was saved, since a failed save throws out of the loop above.
    return int(persons.size());
}

namespace {

struct SettingsPerson {
    const char* nameKey;
    const char* positionKey;
    const char* registrationKey; // null: none
    const char16_t* signatureType;
    const char16_t* responsibilityType;
};

// Seven signers; the last two have no registration key, so their MATRICULA is written empty.
const SettingsPerson kSettingsPersons[] = {
    {"CONT_RESP", "CONT_CARGO", "CONT_MATRI", u"ELABORADO", u"CONTADOR"},
    {"TESO_NOMECONF", "TESO_CARGOCONF", "TESO_MATRICONF", u"CONFERIDO", u"TESOUREIRO"},
    {"ALMOX_RESP", "ALMOX_CARGO", "ALMOX_MATRI", u"ELABORADO", u"RESP. PELOS BENS ALMOXARIFADO"},
    {"ALMOX_NOMECONF", "ALMOX_CARGOCONF", "ALMOX_MATRICONF", u"CONFERIDO",
     u"COORD. GERAL ALMOXARIFADO"},
    {"ALMOX_NOMEVISTO", "ALMOX_CARGOVISTO", "ALMOX_MATRIVISTO", u"VISTO",
     u"SECRETÁRIO DE ADMINISTRAÇÃO"},
    {"ELABORADOR", "ELE_MAT", nullptr, u"ELABORADO", u"RESPONSÁVEL PELOS BENS"},
    {"CONFERIDOR", "CON_MAT", nullptr, u"CONFERIDO", u"COORDENADOR GERAL PATRIMÔNIO"},
};

const QString kSection = QStringLiteral("VODOD");

} // namespace

int importFromSettings(Connection& connection, const QString& settingsFile)
{
    IniFile ini = IniFile::load(settingsFile);
    bool present = false;
    for (const SettingsPerson& p : kSettingsPersons) {
        // The null registration key is skipped; a key that exists with a blank value still counts,
        // so its keys are removed later.
        for (const char* key : {p.nameKey, p.positionKey, p.registrationKey}) {
            if (key && ini.contains(kSection, QString::fromLatin1(key)))
                present = true;
        }
    }
    if (!present)
        return 0;

    int added = 0;
    try {
        // The entity is taken from the first cadcli row; with no row or a null EMPRESA, the
        // persons are saved with a null entity.
        Cursor c = connection.query(QStringLiteral("select * from cadcli  "));
        QVariant entity;
        if (c.next() && !c.isNull("EMPRESA"))
            entity = c.integer("EMPRESA");
        c.close();
        for (const SettingsPerson& p : kSettingsPersons) {
            const QString name = ini.value(kSection, QString::fromLatin1(p.nameKey));
            // A blank name adds no person, but its keys are still removed below.
            if (E_VAZIO(name))
                continue;
            savePerson(
                connection,
                {{QStringLiteral("EMPRESA"), entity},
                 {QStringLiteral("NOME"), name},
                 {QStringLiteral("MATRICULA"),
                  p.registrationKey ? ini.value(kSection, QString::fromLatin1(p.registrationKey))
                                    : QString()},
                 {QStringLiteral("CARGO"), ini.value(kSection, QString::fromLatin1(p.positionKey))},
                 {QStringLiteral("TIPO_RESP"), QString::fromUtf16(p.responsibilityType)},
                 {QStringLiteral("TIPO_RELAT"), QString::fromUtf16(p.signatureType)}});
            // Counts only completed saves; an AppError stops the loop with the count so far.
            ++added;
        }
    } catch (const AppError&) {
        // Silent, as the import always was: what was saved stays, the keys go.
    }
    // Only the signers' keys: the section also holds other settings of the suite (the text
    // editor's path) that must survive.
    for (const SettingsPerson& p : kSettingsPersons) {
        // Removed even when the loop stopped on an error, so the persons already saved are not
        // added again next time.
        for (const char* key : {p.nameKey, p.positionKey, p.registrationKey}) {
            if (key)
                ini.removeKey(kSection, QString::fromLatin1(key));
        }
    }
    try {
        ini.save(settingsFile);
    } catch (const AppError&) {
        // The keys stay; the next opening would add the same persons again, but nothing is lost.
    }
    return added;
}

} // namespace sigfis::people
