#pragma once

#include "app/UserMessage.h"

#include <QList>
#include <QString>

#include <optional>

namespace sigfis {

// What choosing an entry of the annex list does.
enum class AnnexAction {
    Template, // opens the court's word-processor template
    Model2,
    Model5,
    Model6,
    Model11,
    Model12,
    Model17,
    Model18,
    Model20,
    Model21,
    AnnexIX,
    EducationPayments,
    QuadroA,
};

struct AnnexEntry {
    QString caption;
    QString description;
    AnnexAction action = AnnexAction::Template;
    QString templateFile; // "Modelo.01.doc" for the templates
};

// The documents of Deliberação 200/96, in the list's order.
const QList<AnnexEntry>& annexEntries();

// Item pictures of the list: templates 3, printed reports 0; state pictures: 1 until the entry
// has been opened, then 2.
int annexItemPicture(const AnnexEntry& entry);
inline constexpr int kAnnexStateNotOpened = 1;
inline constexpr int kAnnexStateOpened = 2;

// "Relátorio Não Disponível!" (title "ATENÇÃO").
UserMessage reportNotAvailableMessage();
// "Escolha o Mês de Referência !" (title "Atenção").
UserMessage chooseMonthMessage();

// Where a template is to be opened from, or why it cannot be.
struct TemplateCopy {
    std::optional<UserMessage> message; // the template is missing
    QString path;                       // the user's copy, to open
    bool copied = false;                // made now (false: the user's copy was there already)
};

// The court's templates are published in the subfolder "rj" of the REFBAS folder; the user works
// on a copy in the subfolder "rj" of the year's data folder, made the first time and never
// overwritten afterwards. Both folders end with a separator. File names are matched without
// regard to case. Throws AppError when the folder or the copy cannot be made.
TemplateCopy prepareTemplate(const QString& refbasFolder, const QString& dataFolder,
                             const QString& fileName);

} // namespace sigfis
