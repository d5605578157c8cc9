#pragma once

#include "app/UserMessage.h"

#include <QString>

#include <optional>

namespace sigfis {

// Item pictures of the annex list (the list itself, with the window each entry opens, is the
// reports' window part): printed reports 0, word-processor templates 3; state pictures: 1 until
// the entry has been opened, then 2.
inline constexpr int kAnnexPictureReport = 0;
inline constexpr int kAnnexPictureTemplate = 3;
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
