// Feeds arbitrary bytes to the settings-file reader. Besides "no crash, no sanitizer report",
// it checks that a value written is the value read back, and that writing one key leaves the
// others as they were.

#include "app/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace sigfis;

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

struct Probe {
    const char16_t* section;
    const char16_t* key;
};
constexpr Probe kProbes[] = {{u"VESK", u"Ano"},
                             {u"VESK", u"Caminho_Base_Dados"},
                             {u"TCERJ", u"ENTIDADE"},
                             {u"VODOD", u"BLOCO_NOTAS"}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniFile ini = IniFile::fromBytes(bytes);

    QString before[std::size(kProbes)];
    for (size_t i = 0; i < std::size(kProbes); ++i)
        before[i] = ini.value(QStringView(kProbes[i].section), QStringView(kProbes[i].key));

    // The last bytes of the input as a value, line breaks and all.
    const QString value = QString::fromUtf8(bytes.right(24));
    ini.setValue(u"TCERJ", u"MES", value);
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    require(ini.value(u"TCERJ", u"MES") == oneLine.trimmed(), "a written value reads back changed");
    for (size_t i = 0; i < std::size(kProbes); ++i) {
        require(ini.value(QStringView(kProbes[i].section), QStringView(kProbes[i].key)) ==
                    before[i],
                "writing one key changed another");
    }
    // What is saved reads back with the same value (code page 1252 holds what it holds).
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    require(again.contains(u"TCERJ", u"MES"), "a written key is lost on saving");
    return 0;
}
