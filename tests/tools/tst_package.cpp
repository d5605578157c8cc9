// The Debian package as a user gets it: built with this build's cpack into a temporary folder,
// its contents and control fields read with dpkg-deb, then unpacked into a fresh root whose
// programs are run with the system's libraries.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Both values are compiled in by the build: the build folder holding CPackConfig.cmake, and the
// cpack program of this build.
const QString kBinaryDir = QStringLiteral(SIGFIS_BINARY_DIR);
const QString kCpack = QStringLiteral(SIGFIS_CPACK_COMMAND);

// Outcome of one child process. exitCode stays -1 when the process timed out or did not exit
// normally; out is then empty and err holds what stderr had.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program with arguments (no shell) and waits up to timeoutMs, 60 s by default.
Run run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    Run result;
    // On timeout or a crash the child is killed and reaped, so no process outlives the test. Only
    // stderr is kept, and exitCode stays -1.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = process.readAllStandardError();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Builds an assertion message from a label, the status, stdout and stderr, e.g. "cpack: status -1"
// followed by the two outputs.
QString failure(const QString& what, const Run& r)
{
    return QStringLiteral("%1: status %2\n%3\n%4")
        .arg(what)
        .arg(r.exitCode)
        .arg(QString::fromUtf8(r.out), QString::fromUtf8(r.err));
}

// The long options a command's --help lists, "--help" included.
QStringList optionsInHelp(const QString& help)
{
    // Matches help lines indented by two spaces, with an optional short option first. "  -h,
    // --help  ..." and "  --check-only ..." give "--help" and "--check-only". The result is sorted
    // so it can be compared as a set.
    static const QRegularExpression option(QStringLiteral("^  (?:-\\w, )?(--[a-z-]+)"),
                                           QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = option.globalMatch(help); it.hasNext();)
        names << it.next().captured(1);
    names.sort();
    return names;
}

// The commands the overview lists.
QStringList commandsInOverview(const QString& overview)
{
    // Matches a lowercase word indented by two spaces and followed by two spaces, e.g. "  export
    // Gera ...". It yields the command names in help order.
    static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]*)  "),
                                            QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = command.globalMatch(overview); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// Takes the list by value and returns a sorted copy, for order-free comparisons.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// initTestCase builds and unpacks the package once. Every other test reads what it leaves in deb_,
// listing_ and root_, so these fields are only valid after it has passed.
class TestPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void contents_data();
    void contents();
    void onlyTheTwoPrograms();
    void controlFields();
    void installedProgramsRun();
    void installedDemoUsesInstalledScripts();
    void manPageHasEveryCommand();
    void desktopEntry();
    void completion_data();
    void completion();

private:
    // The sigfis program inside the unpacked root, not the one in the build folder.
    QString sigfis() const { return root_.filePath(QStringLiteral("usr/bin/sigfis")); }
    QString sigfisHelp(const QString& command) const;

    // Holds the cpack output and the unpacked root. Everything is removed when the test object is
    // destroyed.
    QTemporaryDir work_;
    QString deb_;
    QDir root_;
    // Paths from "dpkg-deb -c", each starting with "./", with folders ending in '/'.
    QStringList listing_;
};

// Checks the outside tools first, so a missing one fails with its own name and not with a later,
// unclear error.
void TestPackage::initTestCase()
{
    QVERIFY(work_.isValid());
    for (const char* tool : {"dpkg-deb", "dpkg-query", "gzip", "bash"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);

    const QString out = work_.filePath(QStringLiteral("out"));
    // Packaging may take long, so the timeout here is 10 minutes instead of the default 60 s.
    const Run packed =
        run(kCpack,
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             kBinaryDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), out},
            10 * 60 * 1000);
    QVERIFY2(packed.exitCode == 0, qPrintable(failure(QStringLiteral("cpack"), packed)));
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // Exactly one .deb must come out; with several, deb_ could name the wrong file.
    QCOMPARE(debs.size(), 1);
    deb_ = QDir(out).filePath(debs.first());
    QVERIFY2(debs.first().startsWith(QStringLiteral("sigfis-tcerj_")), qPrintable(deb_));

    const Run list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_});
    QVERIFY2(list.exitCode == 0, qPrintable(failure(QStringLiteral("dpkg-deb -c"), list)));
    // "drwxr-xr-x root/root 0 2024-01-01 00:00 ./usr/bin/": the path is the last column.
    for (const QString& line : QString::fromUtf8(list.out).split(u'\n', Qt::SkipEmptyParts))
        listing_ << line.section(u' ', -1);

    root_.setPath(work_.filePath(QStringLiteral("root")));
    // "dpkg-deb -x" unpacks the files only, without installing or running maintainer scripts, so
    // the fresh root needs no privileges.
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_.path()});
    QVERIFY2(unpack.exitCode == 0, qPrintable(failure(QStringLiteral("dpkg-deb -x"), unpack)));
}

// An empty command asks for the general overview. A failing run gives an empty string, so callers
// then find no commands or options rather than reading error text.
QString TestPackage::sigfisHelp(const QString& command) const
{
    const Run r = run(sigfis(), command.isEmpty() ? QStringList{QStringLiteral("--help")}
                                                  : QStringList{command, QStringLiteral("--help")});
    return r.exitCode == 0 ? QString::fromUtf8(r.out) : QString();
}

void TestPackage::contents_data()
{
    QTest::addColumn<QString>("path");
    // One data row per file that must ship, named by its path so a failure shows which file is
    // missing.
    for (const char* path :
         {"./usr/bin/sigfis", "./usr/bin/tcerj", "./usr/share/applications/tcerj.desktop",
          "./usr/share/icons/hicolor/scalable/apps/tcerj.svg", "./usr/share/man/man1/sigfis.1.gz",
          "./usr/share/bash-completion/completions/sigfis",
          "./usr/share/sigfis-tcerj/db/schema/010-installation.sql",
          "./usr/share/sigfis-tcerj/db/schema/900-procedures.sql",
          "./usr/share/sigfis-tcerj/db/demo/010-setup.sql",
          "./usr/share/sigfis-tcerj/db/demo/999-drop-reference.sql",
          "./usr/share/doc/sigfis-tcerj/guia-do-usuario.md"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestPackage::contents()
{
    QFETCH(QString, path);
    QVERIFY2(listing_.contains(path), qPrintable(listing_.join(u'\n')));
}

// Only files under ./usr/bin/ are counted; the "./usr/bin/" folder entry itself ends in '/' and is
// skipped.
void TestPackage::onlyTheTwoPrograms()
{
    // Nothing of the build's own (tests, benchmarks, the source tree's scripts) gets in.
    QStringList programs;
    for (const QString& path : listing_) {
        if (path.startsWith(QStringLiteral("./usr/bin/")) && !path.endsWith(u'/'))
            programs << path;
    }
    QCOMPARE(sorted(programs),
             (QStringList{QStringLiteral("./usr/bin/sigfis"), QStringLiteral("./usr/bin/tcerj")}));
    // Under the package's data folder, every file must be an SQL script.
    for (const QString& path : listing_) {
        if (path.startsWith(QStringLiteral("./usr/share/sigfis-tcerj/")) && !path.endsWith(u'/'))
            QVERIFY2(path.endsWith(QStringLiteral(".sql")), qPrintable(path));
    }
}

void TestPackage::controlFields()
{
    // "-f" with field names prints only those fields, each as "Name: value", in the order asked.
    const Run fields =
        run(QStringLiteral("dpkg-deb"),
            {QStringLiteral("-f"), deb_, QStringLiteral("Package"), QStringLiteral("Depends")});
    QVERIFY2(fields.exitCode == 0, qPrintable(failure(QStringLiteral("dpkg-deb -f"), fields)));
    const QString text = QString::fromUtf8(fields.out);
    QVERIFY2(text.startsWith(QStringLiteral("Package: sigfis-tcerj\n")), qPrintable(text));
    const qsizetype at = text.indexOf(QStringLiteral("Depends: "));
    QVERIFY2(at >= 0, qPrintable(text));

    // "libc6 (>= 2.34), libqt6core6 (>= 6.4.0)": the package names.
    QStringList names;
    // Skips the 9 characters of "Depends: ". For "libc6 (>= 2.34), libqt6core6 (>= 6.4.0)" the
    // split at commas and first word give libc6 and libqt6core6. simplified() joins any
    // continuation lines first.
    for (const QString& item : text.mid(at + 9).simplified().split(u',', Qt::SkipEmptyParts))
        names << item.trimmed().section(u' ', 0, 0);
    for (const char* needed :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6", "libfbclient2",
          "firebird3.0-server-core", "qt6-qpa-plugins", "libstdc++6", "libxlsxwriter4"})
        QVERIFY2(names.contains(QString::fromLatin1(needed)), needed);
    // poppler-utils must not be a dependency.
    QVERIFY2(!names.contains(QStringLiteral("poppler-utils")), qPrintable(text));

    // The long description: continuation lines as dpkg wants them, no list separators of CMake.
    const Run description = run(QStringLiteral("dpkg-deb"),
                                {QStringLiteral("-f"), deb_, QStringLiteral("Description")});
    // A continuation line of the long description starts with one space. A ';' would come from a
    // CMake list left joined into the text.
    QVERIFY2(description.out.contains("\n Programa de mesa (tcerj)") &&
                 !description.out.contains(';'),
             description.out.constData());

    // Every name is a real package: this machine, which builds and runs the programs, has each
    // one installed.
    for (const QString& name : names) {
        // "${Status}" ends in "installed" (e.g. "install ok installed") only for a package present
        // on this machine. An unknown name makes dpkg-query exit nonzero.
        const Run query = run(QStringLiteral("dpkg-query"),
                              {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), name});
        QVERIFY2(query.exitCode == 0 && query.out.endsWith("installed"), qPrintable(name));
    }
}

void TestPackage::installedProgramsRun()
{
    // The unpacked programs with the system's libraries, as on a user's machine.
    const Run help = run(sigfis(), {QStringLiteral("--help")});
    QVERIFY2(help.exitCode == 0, qPrintable(failure(QStringLiteral("sigfis --help"), help)));
    // The help text is in Portuguese, so this checks its exact first words.
    QVERIFY2(help.out.startsWith("Uso: sigfis <comando>"), help.out.constData());

    const Run exportHelp = run(sigfis(), {QStringLiteral("export"), QStringLiteral("--help")});
    QCOMPARE(exportHelp.exitCode, 0);
    QVERIFY(exportHelp.out.contains("--check-only"));

    // The window program needs Qt's widgets and a platform (offscreen here); --help ends it
    // before it looks for a database.
    const Run tcerj =
        run(root_.filePath(QStringLiteral("usr/bin/tcerj")), {QStringLiteral("--help")});
    QVERIFY2(tcerj.exitCode == 0, qPrintable(failure(QStringLiteral("tcerj --help"), tcerj)));
    QVERIFY(tcerj.out.contains("--settings"));
}

void TestPackage::installedDemoUsesInstalledScripts()
{
    const QString workspace = work_.filePath(QStringLiteral("demo"));
    // The demo may take up to 5 minutes.
    const Run demo =
        run(sigfis(), {QStringLiteral("demo"), QStringLiteral("--dir"), workspace}, 5 * 60 * 1000);
    QVERIFY2(demo.exitCode == 0, qPrintable(failure(QStringLiteral("sigfis demo"), demo)));
    const QString scripts =
        QDir::cleanPath(root_.filePath(QStringLiteral("usr/share/sigfis-tcerj/db")));
    // The demo output must name the scripts folder of the unpacked root, path cleaned, followed by
    // a newline. This shows it took its SQL from the installed tree.
    QVERIFY2(demo.out.contains(QStringLiteral(" from %1\n").arg(scripts).toUtf8()),
             demo.out.constData());

    // And the installed program exports from it.
    const QString out = work_.filePath(QStringLiteral("saida"));
    QVERIFY(QDir().mkpath(out));
    const Run exported = run(sigfis(),
                             {QStringLiteral("export"), QStringLiteral("--settings"),
                              workspace + QStringLiteral("/vesk.ini"), QStringLiteral("--month"),
                              QStringLiteral("03"), QStringLiteral("--entity"), QStringLiteral("1"),
                              QStringLiteral("--out"), out, QStringLiteral("--files"),
                              QStringLiteral("Orgao.txt,UnidOrca.txt"), QStringLiteral("--log"),
                              out + QStringLiteral("/LOG_ERROS.XML")},
                             5 * 60 * 1000);
    // Exit code 3 is accepted alongside 0, so the test passes whichever of the two the export ends
    // with. What it checks is that Orgao.txt was written and is not empty.
    QVERIFY2(exported.exitCode == 0 || exported.exitCode == 3,
             qPrintable(failure(QStringLiteral("sigfis export"), exported)));
    QVERIFY(QFileInfo(out + QStringLiteral("/Orgao.txt")).size() > 0);
}

void TestPackage::manPageHasEveryCommand()
{
    const Run unzip = run(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), root_.filePath(QStringLiteral("usr/share/man/man1/sigfis.1.gz"))});
    QCOMPARE(unzip.exitCode, 0);
    // roff writes a hyphen as "\-".
    const QString page =
        QString::fromUtf8(unzip.out).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QVERIFY2(page.contains(QStringLiteral("\n.TH SIGFIS 1 ")), qPrintable(page.left(300)));
    for (const char* heading : {".SH NOME", ".SH SINOPSE", ".SH DESCRIÇÃO", ".SH EXEMPLOS"})
        QVERIFY2(page.contains(QString::fromUtf8(heading)), heading);
    // The build folder (where the help was taken from) shows nowhere.
    QVERIFY(!page.contains(kBinaryDir));

    // The command list comes from the installed program's own help. At least 9 must be found, so a
    // change in the overview format that matched nothing cannot pass with an empty loop.
    const QStringList commands = commandsInOverview(sigfisHelp(QString()));
    QVERIFY(commands.size() >= 9);
    for (const QString& command : commands) {
        // Each command needs its own ".SS" subsection header, beginning "sigfis <command> ".
        QVERIFY2(page.contains(QStringLiteral("\n.SS \"sigfis %1 ").arg(command)),
                 qPrintable(command));
        // Every long option a command's --help lists must appear somewhere in the page.
        for (const QString& option : optionsInHelp(sigfisHelp(command)))
            QVERIFY2(page.contains(option), qPrintable(command + u' ' + option));
    }
}

void TestPackage::desktopEntry()
{
    QFile file(root_.filePath(QStringLiteral("usr/share/applications/tcerj.desktop")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    for (const char* line : {"Type=Application", "Exec=tcerj", "Icon=tcerj",
                             "Categories=Office;Finance;", "Terminal=false"})
        QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
    // Exactly one plain Name= line and one pt_BR Comment= line, neither with an empty value.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Name=.+"))).size() == 1);
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^Comment\\[pt_BR\\]=.+"))).size() == 1);
    // What Exec and Icon name is there.
    QVERIFY(QFileInfo(root_.filePath(QStringLiteral("usr/bin/tcerj"))).isExecutable());

    QFile icon(root_.filePath(QStringLiteral("usr/share/icons/hicolor/scalable/apps/tcerj.svg")));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    // The icon must open with an svg root element and parse to the end without an XML error, not
    // just exist.
    QXmlStreamReader svg(&icon);
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name(), QStringLiteral("svg"));
    while (!svg.atEnd())
        svg.readNext();
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
}

void TestPackage::completion_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("expected");

    const QStringList commands = commandsInOverview(sigfisHelp(QString()));
    // One empty word after "sigfis" is completing the first argument, which should offer every
    // command plus --help and --version.
    QTest::newRow("commands") << QStringList{QString()}
                              << sorted(commands + QStringList{QStringLiteral("--help"),
                                                               QStringLiteral("--version")});
    // Each command's options are the ones its --help lists, no more and no fewer.
    for (const QString& command : commands) {
        // Completing "--" after a command must give exactly the options that command's help lists.
        QTest::newRow(qPrintable(command + QStringLiteral(" options")))
            << QStringList{command, QStringLiteral("--")} << optionsInHelp(sigfisHelp(command));
    }
    QTest::newRow("month") << QStringList{QStringLiteral("export"), QStringLiteral("--month"),
                                          QStringLiteral("1")}
                           << QStringList{QStringLiteral("10"), QStringLiteral("11"),
                                          QStringLiteral("12")};
    QTest::newRow("log format") << QStringList{QStringLiteral("export"),
                                               QStringLiteral("--log-format"), QString()}
                                << QStringList{QStringLiteral("csv"), QStringLiteral("json"),
                                               QStringLiteral("xlsx"), QStringLiteral("xml")};
    QTest::newRow("layout format")
        << QStringList{QStringLiteral("layout"), QStringLiteral("--format"), QString()}
        << QStringList{QStringLiteral("csv"), QStringLiteral("markdown"), QStringLiteral("text")};
    QTest::newRow("demo shape") << QStringList{QStringLiteral("demo"), QStringLiteral("--shape"),
                                               QString()}
                                << QStringList{QStringLiteral("standard"),
                                               QStringLiteral("varied")};
    // The entity number is for the user to type, so no candidates are expected.
    QTest::newRow("entity is the user's")
        << QStringList{QStringLiteral("export"), QStringLiteral("--entity"), QString()}
        << QStringList{};

    // Folders where a folder is asked for; the settings file among files.
    const QString d = work_.filePath(QStringLiteral("completion")) + u'/';
    QTest::newRow("out folder") << QStringList{QStringLiteral("export"), QStringLiteral("--out"), d}
                                << QStringList{d + QStringLiteral("pasta")};
    QTest::newRow("settings file")
        << QStringList{QStringLiteral("batch"), QStringLiteral("--settings"), d}
        << QStringList{d + QStringLiteral("pasta"), d + QStringLiteral("vesk.ini")};
    QTest::newRow("verify folder")
        << QStringList{QStringLiteral("verify"), d} << QStringList{d + QStringLiteral("pasta")};
    QTest::newRow("log file") << QStringList{QStringLiteral("log"), d}
                              << QStringList{d + QStringLiteral("LOG_ERROS.XML"),
                                             d + QStringLiteral("pasta"),
                                             d + QStringLiteral("vesk.ini")};
}

void TestPackage::completion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, expected);

    const QDir d(work_.filePath(QStringLiteral("completion")));
    QVERIFY(d.mkpath(QStringLiteral("pasta")));
    // Empty files are enough; only their names are completed.
    for (const char* name : {"vesk.ini", "LOG_ERROS.XML"}) {
        QFile f(d.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // The installed script, sourced into a bash that asks it as the shell would on Tab.
    const QString script =
        root_.filePath(QStringLiteral("usr/share/bash-completion/completions/sigfis"));
    // Each word is single-quoted into a bash array, so an empty word stays as one empty element.
    QString array = QStringLiteral("sigfis");
    for (const QString& word : words)
        array += QStringLiteral(" '") + word + u'\'';
    // COMP_CWORD is words.size() because index 0 is "sigfis". For {"export","--month","1"} it is
    // 3, pointing at '1', which should complete to 10, 11 and 12. The complete -p check makes sure
    // the script registers _sigfis. "; true" keeps a nonzero return of _sigfis from cutting the
    // chain before COMPREPLY is printed.
    const QString program =
        QStringLiteral(
            "source '%1' && [ \"$(complete -p sigfis)\" = 'complete -F _sigfis sigfis' ] "
            "&& COMP_WORDS=(%2) && COMP_CWORD=%3 && { _sigfis; true; } && "
            "for w in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$w\"; done")
            .arg(script, array)
            .arg(words.size());
    const Run r = run(QStringLiteral("bash"), {QStringLiteral("-c"), program});
    QVERIFY2(r.exitCode == 0, qPrintable(failure(QStringLiteral("completion"), r)));
    // Both sides are sorted, since completion order is not part of what is checked.
    QCOMPARE(sorted(QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts)), sorted(expected));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
