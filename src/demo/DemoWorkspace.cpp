/*
 * Builds a demo workspace: a year folder holding a database, a REFBAS folder of reference tables
 * and RTF annex templates, an ini file and a marker file. checkDemoOptions validates the options
 * and the target first. Everything is then built in a hidden sibling folder, in a fixed order. The
 * database is created from the schema and demo SQL scripts, and its reference tables are exported
 * as XML data packets before a final script runs. The finished folder is renamed over the target.
 * isDemoWorkspace decides whether an existing, non-empty target may be replaced.
 */
#include "demo/DemoWorkspace.h"

#include "app/AppError.h"
#include "app/IniFile.h"
#include "app/db/Connection.h"
#include "app/db/SqlScript.h"
#include "data/ReferenceTables.h"
#include "data/Table.h"
#include "demo/InventoryDemoFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace sigfis::demo {

namespace {

// Paths inside the workspace, relative to its root and always written with '/'; the year folder is
// "VESK_8/ARQ2011".
const QString kYear = QStringLiteral("2011");
const QString kYearFolder = QStringLiteral("VESK_8/ARQ") + kYear;
const QString kRefbasFolder = QStringLiteral("VESK_8/REFBAS");

// Marked noreturn so callers can use it like a throw in any branch.
[[noreturn]] void fail(const QString& message)
{
    throw AppError(message);
}

// Only readable "*.sql" files directly in the folder, sorted by name, so numeric prefixes set the
// run order. A missing folder yields no scripts.
QStringList scriptsIn(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.sql")}, QDir::Files | QDir::Readable, QDir::Name);
    QStringList paths;
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

// The court's tables are kept in the database by the scripts (so their codes and the
// database's mappings come from one place) and written out here as data packets.
void writeReferenceTable(Connection& connection, const QString& select, const Fields& fields,
                         const QString& path)
{
    // No order or filter is set, so rows keep the query's ORDER BY and saveXml writes them in that
    // order. Each value is read as text or null, and append cuts it to the field's width. The
    // query must return at least as many columns as there are fields.
    Table table(fields);
    Cursor rows = connection.query(select);
    while (rows.next()) {
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i)
            values << (rows.isNull(i) ? QVariant() : QVariant(rows.text(i)));
        table.append(values);
    }
    table.saveXml(path);
}

void writeReferenceTables(Connection& connection, const QString& refbas)
{
    using reference::filePath;
    // Builds a text field of the given width; the last member is left at its default.
    const auto text = [](const char* name, int width) {
        return Field{QString::fromLatin1(name), FieldType::Text, width, {}};
    };
    writeReferenceTable(connection,
                        QStringLiteral("SELECT CODIGO, DESCRICAO FROM DEMO_REF_FONTE "
                                       "ORDER BY CODIGO"),
                        {text("CODIGO", 20), text("DESCRICAO", 80)},
                        filePath(refbas, reference::FONTE_RECURSO));
    writeReferenceTable(connection,
                        QStringLiteral("SELECT CODIGO, DESCRICAO, TIPO FROM DEMO_REF_DESPESA "
                                       "ORDER BY CODIGO"),
                        {text("CODIGO", 20), text("DESCRICAO", 120), text("TIPO", 1)},
                        filePath(refbas, reference::ESP_DESPESA));
    writeReferenceTable(
        connection,
        QStringLiteral("SELECT ANO, CODIGO, DESCRICAO, TIPO FROM "
                       "DEMO_REF_RECEITA ORDER BY ANO, CODIGO"),
        {text("ANO", 4), text("CODIGO", 20), text("DESCRICAO", 120), text("TIPO", 1)},
        filePath(refbas, reference::ESP_RECEITA));
    writeReferenceTable(
        connection,
        QStringLiteral("SELECT CONTA, DESCRICAO, TIPO, SEQ FROM DEMO_REF_CONTAS "
                       "ORDER BY CONTA"),
        {text("CONTA", 20), text("DESCRICAO", 120), text("TIPO", 1), text("SEQ", 10)},
        filePath(refbas, reference::PLANO_CONTAS));
}

// The annex templates the demo puts in REFBAS/rj, as Modelo.NN.doc.
struct Template {
    const char* number;
    const char16_t* title;
};
// Numbers are two-digit strings; they name the file as given and print without the leading zero.
const Template kTemplates[] = {
    {"01", u"RELAÇÃO DOS RESPONSÁVEIS"},
    {"07", u"TERMO DE VERIFICAÇÃO DOS VALORES EXISTENTES NA TESOURARIA"},
    {"08", u"RELATÓRIO DO RESPONSÁVEL PELO SETOR CONTÁBIL"},
    {"09", u"TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE"},
    {"10", u"TERMO DE ENTREGA DE BENS E VALORES"},
    {"13", u"TERMO DE CONFERÊNCIA ANUAL"},
    {"14", u"PRONUNCIAMENTO DO DIRIGENTE"},
    {"15", u"DECLARAÇÃO DO RESPONSÁVEL PELO SETOR CONTÁBIL"},
    {"16", u"TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE"},
    {"19", u"TERMO DE ENTREGA DE BENS E VALORES"},
    {"22", u"BENS EM ALMOXARIFADO - TERMO DE VERIFICAÇÃO"},
    {"23", u"BENS EM ALMOXARIFADO - PRONUNCIAMENTO DO DIRIGENTE"},
    {"24", u"BENS EM ALMOXARIFADO - DECLARAÇÃO DO RESPONSÁVEL PELO SETOR CONTÁBIL"},
    {"25", u"BENS EM ALMOXARIFADO - TERMO DE TRANSFERÊNCIA DE RESPONSABILIDADE"},
    {"26", u"BENS EM ALMOXARIFADO - TERMO DE ENTREGA DE BENS E VALORES"},
};

// RTF keeps the templates plain text that any word processor opens; characters beyond ASCII
// are written as code page 1252 escapes.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\n') {
            out += "\\par\n";
        } else if (u < 0x80) {
            out += char(u);
        } else if (u <= 0xFF) {
            out += "\\'" + QByteArray::number(int(u), 16).rightJustified(2, '0');
        } else {
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

void writeTemplates(const QString& folder)
{
    for (const Template& t : kTemplates) {
        const QString number = QString::fromLatin1(t.number);
        // %1 takes number.toInt(), so "07" prints as MODELO 7 while the file stays Modelo.07.doc.
        const QString body =
            QStringLiteral(u"TRIBUNAL DE CONTAS DO ESTADO DO RIO DE JANEIRO\n"
                           u"DELIBERAÇÃO TCE-RJ Nº 200/96 - MODELO %1\n\n%2\n\n"
                           u"Entidade: ______________________________________\n"
                           u"Exercício: ______\n\n"
                           u"______________________________, ____ de ______________ de ______\n\n"
                           u"______________________________________\n"
                           u"Assinatura e carimbo do responsável\n")
                .arg(number.toInt())
                .arg(QString::fromUtf16(t.title));
        QFile file(QDir(folder).filePath(QStringLiteral("Modelo.%1.doc").arg(number)));
        if (!file.open(QIODevice::WriteOnly))
            fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        // RTF header with one font, then the escaped body and a closing brace. A failed write
        // shows up at the flush check below.
        file.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
                   "\\f0\\fs24 ");
        file.write(rtfText(body));
        file.write("}\n");
        if (!file.flush())
            fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }
}

void buildDatabase(const QString& path, const QString& refbas, const QString& scriptsDir,
                   const DemoOptions& options)
{
    ConnectionOptions connect;
    connect.database = path;
    CreateOptions create;
    // 16384 is the page size the new database is created with.
    create.pageSize = 16384;
    // A demo and benchmark database: asynchronous writes make the load several times faster.
    create.forcedWrites = false;
    Connection connection = Connection::create(connect, create);

    // Schema scripts run first, then the demo scripts, each set in name order.
    for (const QString& script : scriptsIn(scriptsDir + QStringLiteral("/schema")))
        SqlScript::runFile(connection, script);
    for (const QString& script : scriptsIn(scriptsDir + QStringLiteral("/demo"))) {
        // Scripts whose names start with "999" are held back so that writeReferenceTables can
        // still read the DEMO_REF tables; 999-drop-reference.sql runs after it.
        if (QFileInfo(script).fileName().startsWith(u"999"))
            continue;
        SqlScript::runFile(connection, script);
        // Right after the "010" script, the options are written into DEMO_SETTINGS, so every later
        // script sees the chosen scale, seed and shape; the shape is stored as its integer value.
        if (QFileInfo(script).fileName().startsWith(u"010")) {
            connection.execute(
                QStringLiteral("UPDATE DEMO_SETTINGS SET SCALE = ?, SEED = ?, SHAPE = ?"),
                {SqlParam(options.scale), SqlParam(options.seed),
                 SqlParam(static_cast<int>(options.shape))});
        }
    }
    writeReferenceTables(connection, refbas);
    SqlScript::runFile(connection, scriptsDir + QStringLiteral("/demo/999-drop-reference.sql"));
    connection.close();
}

// The database path points at the final folder, not the build folder the ini is written in, and it
// ends with the native separator.
void writeSettings(const QString& path, const QString& finalDir)
{
    IniFile ini;
    ini.setValue(u"VESK", u"Ano", kYear);
    ini.setValue(u"VESK", u"Servidor", QString());
    ini.setValue(u"VESK", u"Caminho_Base_Dados",
                 QDir::cleanPath(finalDir + QStringLiteral("/VESK_8")) + QDir::separator());
    ini.save(path);
}

// Written last in the build, so only a folder that finished building carries the marker
// isDemoWorkspace looks for.
void writeMarker(const QString& folder)
{
    QFile file(QDir(folder).filePath(kWorkspaceMarker));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("A workspace built by sigfis demo; sigfis demo --force may replace it.\n") < 0 ||
        !file.flush())
        fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
}

// Every folder and file, relative to the workspace, of a workspace built before the marker was
// written: only a folder holding exactly these is taken for one.
QSet<QString> unmarkedWorkspaceEntries()
{
    // Folders are listed as well as files, with paths in the '/' form that QDir::relativeFilePath
    // returns.
    QSet<QString> entries{QStringLiteral("vesk.ini"),
                          QStringLiteral("VESK_8"),
                          kYearFolder,
                          kYearFolder + QStringLiteral("/VESK") + kYear + QStringLiteral(".FDB"),
                          kRefbasFolder,
                          kRefbasFolder + QStringLiteral("/rj")};
    for (const QString& name : inventoryDemoFileNames())
        entries << kYearFolder + u'/' + name;
    for (const QLatin1String name : {reference::FONTE_RECURSO, reference::ESP_DESPESA,
                                     reference::ESP_RECEITA, reference::PLANO_CONTAS})
        entries << kRefbasFolder + u'/' + name;
    for (const Template& t : kTemplates)
        entries << kRefbasFolder + QStringLiteral("/rj/Modelo.%1.doc").arg(QLatin1String(t.number));
    return entries;
}

// Any symbolic link or any path outside the set rejects the folder, and hidden and system entries
// are counted too. Each path is visited once, so found == expected.size() also proves that none is
// missing.
bool madeExactlyAsAnUnmarkedWorkspace(const QString& folder)
{
    const QSet<QString> expected = unmarkedWorkspaceEntries();
    const QDir root(folder);
    qsizetype found = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink() || !expected.contains(root.relativeFilePath(entry.filePath())))
            return false;
        ++found;
    }
    return found == expected.size();
}

bool isEmptyFolder(const QString& folder)
{
    // Hidden and system entries count, so a folder holding only a dotfile is not empty.
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                QDir::System);
}

} // namespace

// Exact, case-sensitive names; anything else gives nullopt.
std::optional<DemoShape> demoShapeFromName(QStringView name)
{
    if (name == u"standard")
        return DemoShape::Standard;
    if (name == u"varied")
        return DemoShape::Varied;
    return std::nullopt;
}

QString demoShapeName(DemoShape shape)
{
    // Every shape other than Varied is named "standard".
    return shape == DemoShape::Varied ? QStringLiteral("varied") : QStringLiteral("standard");
}

bool isDemoWorkspace(const QString& folder)
{
    // The marker must be a regular file and not a link; without one, the folder must match an
    // unmarked workspace exactly.
    const QFileInfo marker(QDir(folder).filePath(kWorkspaceMarker));
    if (marker.isFile() && !marker.isSymLink())
        return true;
    return madeExactlyAsAnUnmarkedWorkspace(folder);
}

QString defaultScriptsDir()
{
    // Installed, the scripts sit in the data folder beside the program's bin folder; a program
    // run from the build tree finds none there and reads the source tree's.
    if (QCoreApplication::instance()) {
        // The two directory macros are string literals joined to "/" at compile time. With no
        // application object, the installed path is not tried.
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/" SIGFIS_INSTALLED_DB_DIR));
        if (QFileInfo(installed + QStringLiteral("/schema")).isDir())
            return installed;
    }
    return QStringLiteral(SIGFIS_DB_DIR);
}

void checkDemoOptions(const DemoOptions& options)
{
    // Checks run from the cheapest to those that touch the disk, and the first failure throws.
    if (options.scale < 1)
        fail(QStringLiteral("the scale must be a whole number of 1 or more (got %1)")
                 .arg(options.scale));
    if (options.dir.isEmpty())
        fail(QStringLiteral("no workspace folder given"));
    const QString scriptsDir =
        options.scriptsDir.isEmpty() ? defaultScriptsDir() : options.scriptsDir;
    if (!QFileInfo(scriptsDir + QStringLiteral("/schema")).isDir() ||
        !QFileInfo(scriptsDir + QStringLiteral("/demo")).isDir())
        fail(QStringLiteral("the database scripts are not in %1").arg(scriptsDir));

    // The same derivation is repeated in buildDemoWorkspace, so both look at the same absolute,
    // cleaned path.
    const QFileInfo target(QDir::cleanPath(QDir(options.dir).absolutePath()));
    const QString finalDir = target.absoluteFilePath();
    // A link is never replaced: what it points to is not ours to judge.
    if (target.isSymLink())
        fail(QStringLiteral("%1 is a symbolic link; it is left as it is").arg(finalDir));
    if (target.exists() && !target.isDir())
        fail(QStringLiteral("%1 is not a folder").arg(finalDir));
    // An empty existing folder may be used without --force; a non-empty one must be a demo
    // workspace and needs --force.
    if (target.exists() && !isEmptyFolder(finalDir)) {
        // Replacing deletes the whole folder, so only the demo's own folders may be replaced.
        if (!isDemoWorkspace(finalDir))
            fail(QStringLiteral("%1 is not a demo workspace (it holds no %2 and other files than "
                                "the demo makes); it is left as it is: choose a new folder")
                     .arg(finalDir, kWorkspaceMarker));
        if (!options.force)
            fail(QStringLiteral("%1 already exists; use --force to replace it").arg(finalDir));
    }
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir())
        fail(QStringLiteral("cannot write in %1: no such folder").arg(parent));
    // The probe folder is created and removed when this function returns, which proves the parent
    // accepts new folders before any building starts.
    QTemporaryDir probe(parent + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".probe-XXXXXX"));
    if (!probe.isValid())
        fail(QStringLiteral("cannot write in %1: %2").arg(parent, probe.errorString()));
}

DemoResult buildDemoWorkspace(const DemoOptions& options)
{
    checkDemoOptions(options);
    const QString scriptsDir =
        options.scriptsDir.isEmpty() ? defaultScriptsDir() : options.scriptsDir;
    const QFileInfo target(QDir::cleanPath(QDir(options.dir).absolutePath()));
    const QString finalDir = target.absoluteFilePath();
    const QString parent = target.absolutePath();

    // Everything is made in a sibling folder, which QTemporaryDir removes on any failure.
    QTemporaryDir work(parent + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".building-XXXXXX"));
    if (!work.isValid())
        fail(QStringLiteral("cannot write in %1: %2").arg(parent, work.errorString()));

    const QDir root(work.path());
    const QString& year = kYearFolder;
    const QString& refbas = kRefbasFolder;
    if (!root.mkpath(year) || !root.mkpath(refbas + QStringLiteral("/rj")))
        fail(QStringLiteral("cannot create folders in %1").arg(work.path()));

    // Order matters: the database first, because it produces the REFBAS tables, then the
    // templates, settings and inventory files, and the marker last.
    buildDatabase(root.filePath(year + QStringLiteral("/VESK") + kYear + QStringLiteral(".FDB")),
                  root.filePath(refbas) + u'/', scriptsDir, options);
    writeTemplates(root.filePath(refbas + QStringLiteral("/rj")));
    writeSettings(root.filePath(QStringLiteral("vesk.ini")), finalDir);
    writeInventoryDemoFiles(root.filePath(year) + u'/');
    writeMarker(work.path());

    // Swap in: the old workspace (if replaced) is moved aside first and removed only once the
    // new one is in place. The new folder keeps the permissions of the one it replaces.
    QString aside;
    // The old workspace is moved to "<build>.old" before the new one takes its name. If the second
    // rename fails, the old one is renamed back, so the target is not left missing.
    if (target.exists()) {
        QFile::setPermissions(work.path(), QFileInfo(finalDir).permissions());
        aside = work.path() + QStringLiteral(".old");
        if (!QDir().rename(finalDir, aside))
            fail(QStringLiteral("cannot replace %1").arg(finalDir));
    }
    if (!QDir().rename(work.path(), finalDir)) {
        if (!aside.isEmpty())
            QDir().rename(aside, finalDir);
        fail(QStringLiteral("cannot move the workspace into %1").arg(finalDir));
    }
    // The build folder now lives under finalDir, so the QTemporaryDir must stop treating its path
    // as its own to remove.
    work.setAutoRemove(false);
    if (!aside.isEmpty())
        QDir(aside).removeRecursively();

    const QDir done(finalDir);
    // In order: the ini file, the database file, the REFBAS folder ending with the native
    // separator, and the scripts folder used.
    return {done.filePath(QStringLiteral("vesk.ini")),
            done.filePath(year + QStringLiteral("/VESK") + kYear + QStringLiteral(".FDB")),
            done.filePath(refbas) + QDir::separator(), scriptsDir};
}

} // namespace sigfis::demo
