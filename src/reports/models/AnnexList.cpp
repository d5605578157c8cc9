#include "reports/models/AnnexList.h"

#include "app/AppError.h"
#include "app/CaseInsensitiveFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sigfis {

const QList<AnnexEntry>& annexEntries()
{
    using A = AnnexAction;
    auto doc = [](const char16_t* caption, const char16_t* description, const char* file) {
        return AnnexEntry{QString::fromUtf16(caption), QString::fromUtf16(description), A::Template,
                          QString::fromLatin1(file)};
    };
    auto report = [](const char16_t* caption, const char16_t* description, A action) {
        return AnnexEntry{QString::fromUtf16(caption), QString::fromUtf16(description), action,
                          QString()};
    };
    static const QList<AnnexEntry> entries = {
        doc(u"MODELO 1", u"Relação dos Responsáveis - *doc", "Modelo.01.doc"),
        report(u"MODELO 2", u"Demonstrativos dos Adiantamentos Concedidos", A::Model2),
        report(u"MODELO 5", u"Relação de Restos a Pagar", A::Model5),
        report(u"MODELO 6", u"Conciliação Bancária", A::Model6),
        doc(u"MODELO 7", u"Termo de Verificação dos Valores Existentes na Tesouraria - *doc",
            "Modelo.07.doc"),
        doc(u"MODELO 8", u"Relatório do Responsável pelo Setor Contábil - *doc", "Modelo.08.doc"),
        doc(u"MODELO 9", u"Termo de Transferência de Responsabilidade - *doc", "Modelo.09.doc"),
        doc(u"MODELO 10", u"Termo de Entrega de Bens e Valores - *doc", "Modelo.10.doc"),
        report(u"MODELO 11", u"Bens Patrimoniais (Arrolamento das Existências)", A::Model11),
        report(u"MODELO 12", u"Bens Patrimoniais (Demonstrativo da Movimentação)", A::Model12),
        doc(u"MODELO 13", u"Termo de Conferência Anual - *doc", "Modelo.13.doc"),
        doc(u"MODELO 14", u"Pronunciamento do Diregente - *doc", "Modelo.14.doc"),
        doc(u"MODELO 15", u"Declaração do Responsável pelo Setor Contábil - *doc", "Modelo.15.doc"),
        doc(u"MODELO 16", u"Termo de Transferência de Responsabilidade - *doc", "Modelo.16.doc"),
        report(u"MODELO 17", u"Bens Patrimoniais (Termo de Baixa Definitiva)", A::Model17),
        report(u"MODELO 18", u"Ficha Individual de Bens Patrimoniais - FBP", A::Model18),
        doc(u"MODELO 19", u"Termo de Entrega de Bens e Valores - *doc", "Modelo.19.doc"),
        report(u"MODELO 20", u"Bens em Almoxarifado (Arrolamento das Existências)", A::Model20),
        report(u"MODELO 21", u"Bens em Almoxarifado - Demonstrativo Mensal das Operações",
               A::Model21),
        doc(u"MODELO 22", u"Bens em Almoxarifado - Termo de Verficação - *doc", "Modelo.22.doc"),
        doc(u"MODELO 23", u"Bens em Almoxarifado - Pronunciamento do Dirigente - *doc",
            "Modelo.23.doc"),
        doc(u"MODELO 24",
            u"Bens em Almoxarifado - Declaração do Responsável Pelo Setor Contábil - *doc",
            "Modelo.24.doc"),
        doc(u"MODELO 25",
            u"Bens em Almoxarifado - Termo de Transferência de Responsabilidade - *doc",
            "Modelo.25.doc"),
        doc(u"MODELO 26", u"Bens em Almoxarifado - Termo de Entrega de Bens e Valores - *doc",
            "Modelo.26.doc"),
        report(u"ANEXO IX", u"Relação de Pagamentos Realizados", A::AnnexIX),
        report(u"Quadro", u"Relação de Pagamentos Realizados da Educação", A::EducationPayments),
        report(u"Quadro A", u"Consolidado", A::QuadroA),
    };
    return entries;
}

int annexItemPicture(const AnnexEntry& entry)
{
    return entry.action == AnnexAction::Template ? 3 : 0;
}

UserMessage reportNotAvailableMessage()
{
    return UserMessage{QStringLiteral(u"ATENÇÃO"), UserMessage::Icon::Information,
                       QStringLiteral(u"Relátorio Não Disponível!")};
}

UserMessage chooseMonthMessage()
{
    return UserMessage{QStringLiteral(u"Atenção"), UserMessage::Icon::Information,
                       QStringLiteral(u"Escolha o Mês de Referência !")};
}

TemplateCopy prepareTemplate(const QString& refbasFolder, const QString& dataFolder,
                             const QString& fileName)
{
    TemplateCopy result;
    const QString published = refbasFolder + QStringLiteral("rj") + QDir::separator();
    const QString source = CaseInsensitiveDirectory(published).actualPath(fileName);
    if (source.isEmpty()) {
        // The box has always named the module to update; the file and the folder tell the
        // user (or the support) what exactly is missing.
        result.message =
            UserMessage{QStringLiteral(u"ATENÇÃO"), UserMessage::Icon::Warning,
                        QStringLiteral(u"Arquivo Não encontrado, Efetue uma Atualização do Módulo: "
                                       u"\"VESK - Auxiliares (Refbas)\"!") +
                            QStringLiteral(u"\r\n\r\nArquivo: ") + fileName +
                            QStringLiteral("\r\nPasta: ") + QDir::toNativeSeparators(published)};
        return result;
    }
    const QString copies = dataFolder + QStringLiteral("rj");
    if (!QDir().mkpath(copies))
        throw AppError(QStringLiteral(u"Não é possível criar o diretório: ") + copies);
    const QString existing = CaseInsensitiveDirectory(copies).actualPath(fileName);
    if (!existing.isEmpty()) {
        result.path = existing;
        return result;
    }
    result.path = copies + QDir::separator() + QFileInfo(source).fileName();
    if (!QFile::copy(source, result.path))
        throw AppError(QStringLiteral(u"Não foi possível copiar ") + source +
                       QStringLiteral(" para ") + result.path);
    result.copied = true;
    return result;
}

} // namespace sigfis
