#include "app/Paths.h"

#include "app/AppError.h"
#include "app/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>

// How the folder rules are written here. The suite's rules were made for Windows workstations:
// every workstation path (the shared folder, and every path of local mode) uses "\" and the
// rules' literal pieces ("\BCK\", "REFBAS\", the trailing "\") are written with it. Here those
// pieces use the local separator instead, piece for piece: "\BCK\" becomes L "BCK" L, and a
// test "already ends with \" becomes "already ends with L". Server-side paths keep the server's
// own separator ("/" for a Linux server, "\" otherwise), as the database server reads them.

namespace sigfis {

namespace {

const QString kSection = QStringLiteral("VESK");

enum class Kind {
    D,
    B,
    DA,
    BA,
    BnA,
    RD,
    RB,
    BK,
    BKA,
    BKT,
    BKAD,
    BKAB,
    AP,
    TPD,
    TPB,
    DE,
    DI,
    RTM,
    EXE,
    Other
};

QString conversionError(const QString& text, const QString& what)
{
    return QStringLiteral("'%1' não é um valor inteiro válido (%2)").arg(text, what);
}

// The first rule that matches wins; "DA"/"BA" carry the years back after the letters (one when
// nothing follows), "B2A".."B4A" carry it in the middle.
Kind classify(const QString& upper, int* yearsBack)
{
    *yearsBack = 0;
    if (upper == u"D")
        return Kind::D;
    if (upper == u"B")
        return Kind::B;
    if (upper.startsWith(u"DA") || upper.startsWith(u"BA")) {
        const QString digits = upper.mid(2);
        bool ok = true;
        *yearsBack = digits.isEmpty() ? 1 : digits.toInt(&ok, 10);
        if (!ok) {
            throw AppError(
                conversionError(digits, QStringLiteral("tipo de pasta \"%1\"").arg(upper)));
        }
        return upper.startsWith(u"DA") ? Kind::DA : Kind::BA;
    }
    for (int n : {2, 3, 4}) {
        if (upper.startsWith(QStringLiteral("B%1A").arg(n))) {
            *yearsBack = n;
            return Kind::BnA;
        }
    }
    static const std::pair<const char16_t*, Kind> exact[] = {
        {u"RD", Kind::RD},   {u"RB", Kind::RB},     {u"BK", Kind::BK},     {u"BKA", Kind::BKA},
        {u"BKT", Kind::BKT}, {u"BKAD", Kind::BKAD}, {u"BKAB", Kind::BKAB}, {u"AP", Kind::AP},
        {u"TPD", Kind::TPD}, {u"TPB", Kind::TPB},   {u"DE", Kind::DE},     {u"DI", Kind::DI},
        {u"RTM", Kind::RTM}, {u"EXE", Kind::EXE},
    };
    for (const auto& [name, kind] : exact) {
        if (upper == QStringView(name))
            return kind;
    }
    return Kind::Other;
}

// `base` followed by one separator: none is added when `base` already ends with it.
QString withSeparator(const QString& base, QChar separator)
{
    return base.endsWith(separator) ? base : base + separator;
}

class Rules {
public:
    Rules(const SuiteSettings& settings, QChar local, const QString& settingsFile)
        : s_(settings), local_(local), server_(settings.serverSeparator()),
          settingsFile_(settingsFile)
    {
    }

    SuiteFolder serverMode(Kind kind, int yearsBack) const
    {
        const QString& W = s_.diretorioServidor;
        const QString& C = s_.caminhoBaseDados;
        const QString onServer = s_.servidor + u':' + C;
        switch (kind) {
        case Kind::B:
            return {onServer + yearFolder(server_), {}};
        case Kind::D:
            return {W + yearFolder(local_), {}};
        case Kind::DA:
            return {W + QStringLiteral("ARQ") + yearBefore(yearsBack) + local_, {}};
        case Kind::BA:
        case Kind::BnA:
            return {onServer + QStringLiteral("ARQ") + yearBefore(yearsBack) + server_, {}};
        case Kind::RD:
            return {withSeparator(productRoot(s_.diretorioRefbas), local_) +
                        QStringLiteral("REFBAS") + local_,
                    {}};
        case Kind::RB: {
            // The server's REFBAS base: only a trailing "\" counts as already separated.
            const QString& CR = s_.caminhoBaseRefbas;
            const QString base = CR.endsWith(u'\\') ? CR : CR + server_;
            return {s_.servidorRefbas + u':' + base + QStringLiteral("REFBAS") + server_, {}};
        }
        case Kind::BK:
            return {C + yearFolder(server_), {}};
        case Kind::BKA:
            return {C + QStringLiteral("ARQ") + yearBefore(1) + server_, {}};
        case Kind::BKT:
            return {C + subFolder(QStringLiteral("TEMP"), server_), {}};
        case Kind::BKAD:
            return created(W + subFolder(QStringLiteral("BCK"), local_));
        case Kind::BKAB:
            // The server's path is returned; the folder is made through the workstation's view.
            return {C + subFolder(QStringLiteral("BCK"), server_),
                    W + subFolder(QStringLiteral("BCK"), local_)};
        case Kind::AP:
            return {W, {}};
        case Kind::TPD:
            return created(W + subFolder(QStringLiteral("TEMP"), local_));
        case Kind::TPB:
            return {C + subFolder(QStringLiteral("TEMP"), server_),
                    W + subFolder(QStringLiteral("TEMP"), local_)};
        case Kind::DE:
            return created(W + subFolder(QStringLiteral("EXPORTA"), local_));
        case Kind::DI:
            return created(W + subFolder(QStringLiteral("IMPORTA"), local_));
        case Kind::RTM:
            return created(W + QStringLiteral("RTM") + local_);
        case Kind::EXE:
            return {withSeparator(productRoot(W), local_), {}};
        case Kind::Other:
            break;
        }
        return {};
    }

    // Everything under the database folder as this machine sees it; the REFBAS settings play
    // no part, the REFBAS folder is always beside the product root.
    SuiteFolder localMode(Kind kind, int yearsBack) const
    {
        const QString& C = s_.caminhoBaseDados;
        const QString root = productRoot(C);
        switch (kind) {
        case Kind::B:
        case Kind::D:
        case Kind::BK:
            return {C + yearFolder(local_), {}};
        case Kind::DA:
        case Kind::BA:
        case Kind::BnA:
            return {C + QStringLiteral("ARQ") + yearBefore(yearsBack) + local_, {}};
        case Kind::AP:
            return {C, {}};
        case Kind::BKAD:
        case Kind::BKAB:
            return created(C + subFolder(QStringLiteral("BCK"), local_));
        case Kind::TPD:
        case Kind::TPB:
            return created(C + subFolder(QStringLiteral("TEMP"), local_));
        case Kind::DE:
            return created(C + subFolder(QStringLiteral("EXPORTA"), local_));
        case Kind::DI:
            return created(C + subFolder(QStringLiteral("IMPORTA"), local_));
        case Kind::RTM:
            return created(C + QStringLiteral("RTM") + local_);
        case Kind::EXE:
            return {withSeparator(root, local_), {}};
        default:
            // "RD", "RB", "BKA", "BKT" and every unknown kind.
            return {withSeparator(root, local_) + QStringLiteral("REFBAS") + local_, {}};
        }
    }

private:
    static SuiteFolder created(const QString& path) { return {path, path}; }

    // "ARQ" year separator
    QString yearFolder(QChar separator) const { return QStringLiteral("ARQ") + s_.ano + separator; }

    // "ARQ" year separator name separator
    QString subFolder(const QString& name, QChar separator) const
    {
        return yearFolder(separator) + name + separator;
    }

    QString yearBefore(int yearsBack) const
    {
        bool ok = false;
        const int year = s_.ano.toInt(&ok, 10);
        if (!ok) {
            QString where = QStringLiteral("chave \"Ano\"");
            if (!settingsFile_.isEmpty())
                where += QStringLiteral(" de ") + settingsFile_;
            throw AppError(conversionError(s_.ano, where));
        }
        return QString::number(qint64(year) - yearsBack);
    }

    const SuiteSettings& s_;
    QChar local_;
    QChar server_;
    QString settingsFile_;
};

void createFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return;
    // One level only: the parent must already be there.
    if (!QDir().mkdir(path))
        throw AppError(QStringLiteral("Não é possível criar o diretório: ") + path);
}

} // namespace

QString productRoot(const QString& path)
{
    static const QString product = QStringLiteral("VESK_8");
    const qsizetype at = path.indexOf(product, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    return path.left(at) + product;
}

QChar SuiteSettings::serverSeparator() const
{
    return soServidor == u"LINUX" ? u'/' : u'\\';
}

SuiteSettings SuiteSettings::fromIni(const IniFile& ini)
{
    SuiteSettings s;
    s.ano = ini.value(kSection, u"Ano");
    s.servidor = ini.value(kSection, u"Servidor");
    s.servidorRefbas = ini.value(kSection, u"ServidorREFBAS", s.servidor);
    s.soServidor = ini.value(kSection, u"SO_Servidor", QStringLiteral("WINDOWS"));
    s.caminhoBaseDados = ini.value(kSection, u"Caminho_Base_Dados");
    s.diretorioServidor = ini.value(kSection, u"Diretorio_Servidor");
    s.caminhoBaseRefbas =
        ini.value(kSection, u"Caminho_Base_Dados_REFBAS", productRoot(s.caminhoBaseDados));
    // Values come trimmed, so a value of only spaces is empty here and takes the default too.
    s.diretorioRefbas = ini.value(kSection, u"Diretorio_Servidor_REFBAS");
    if (s.diretorioRefbas.isEmpty())
        s.diretorioRefbas = s.diretorioServidor;
    return s;
}

SuiteSettings SuiteSettings::load(const QString& settingsFile)
{
    return fromIni(IniFile::load(settingsFile));
}

SuiteFolder suiteFolder(const QString& tipo, const SuiteSettings& settings, QChar localSeparator,
                        const QString& settingsFile)
{
    int yearsBack = 0;
    const Kind kind = classify(tipo.toUpper(), &yearsBack);
    const Rules rules(settings, localSeparator, settingsFile);
    return settings.servidor.isEmpty() ? rules.localMode(kind, yearsBack)
                                       : rules.serverMode(kind, yearsBack);
}

QString DEVOLVE_CAMINHO(const QString& tipo, const PathContext& context)
{
    const SuiteSettings settings = SuiteSettings::load(context.settingsFile);
    const SuiteFolder folder =
        suiteFolder(tipo, settings, context.localSeparator, context.settingsFile);
    if (!folder.folderToCreate.isEmpty())
        createFolder(folder.folderToCreate);
    return folder.path;
}

QString defaultSettingsFile()
{
    const QString folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QDir dir(folder);
    const QString name = QStringLiteral("vesk.ini");
    if (dir.exists(name))
        return dir.filePath(name);
    // Windows finds VESK.INI under any case; so do we on a case-sensitive file system.
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

} // namespace sigfis
