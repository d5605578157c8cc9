#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace sigfis::demo {

// The kind of year the workspace holds. Standard is the year the project has always built;
// Varied is built to be unlike it, so that measurements made on one are checked on the other:
// tens of thousands of creditors at scale 100 (a few in a hundred with an invalid document),
// several times the contracts, processes and appropriation lines, settlements in two to five
// parts each paid from up to three of many bank accounts, long descriptions and histories with
// accents and line breaks, and commitments naming contracts and processes that do not exist.
enum class DemoShape { Standard = 0, Varied = 1 };

// "standard" or "varied" (the command line's names); nothing for any other text.
std::optional<DemoShape> demoShapeFromName(QStringView name);
QString demoShapeName(DemoShape shape);

// A complete workspace for trying the program out and for measuring it: the suite's settings
// file in local mode, the year's database (2011) filled with a municipal year in three
// entities, and the REFBAS folder with the court's four reference tables and the annex
// templates.
//
//   DIR/vesk.ini
//   DIR/VESK_8/ARQ2011/VESK2011.FDB
//   DIR/VESK_8/REFBAS/{FONTE_RECURSO_RJ_2011,ESP_DESPESA_RJ,ESP_RECEITA_RJ,PLANO_CONTAS_RJ}.XML
//   DIR/VESK_8/REFBAS/rj/Modelo.NN.doc
//   DIR/.sigfis-demo                     the marker: this folder is a demo workspace
struct DemoOptions {
    QString dir;
    // Multiplies the volume of the busiest month (March): about 1 250 commitments and 10 000
    // journal lines per unit.
    int scale = 1;
    qint64 seed = 20110301;
    DemoShape shape = DemoShape::Standard;
    // Replace a demo workspace that is already there (never any other folder).
    bool force = false;
    // The folder holding schema/ and demo/ (the database scripts); empty: defaultScriptsDir().
    QString scriptsDir;
};

struct DemoResult {
    QString settingsFile;
    QString databaseFile;
    QString refbasFolder;
    // Where the database scripts were read from.
    QString scriptsFolder;
};

// The name of the marker file at the root of every workspace the demo builds.
inline const QString kWorkspaceMarker = QStringLiteral(".sigfis-demo");

// Whether `folder` is a demo workspace, and so may be replaced: it holds the marker, or (built
// before the marker existed) exactly the folders and files the demo makes, no link among them.
bool isDemoWorkspace(const QString& folder);

// The checks made before anything is written: scale, scripts, target folder, and that its
// parent folder can be written. A target that exists must be an empty folder, or a demo
// workspace when `force` is set; a link, a file or any other folder is refused and left as it
// is. Throws AppError with the reason.
void checkDemoOptions(const DemoOptions& options);

// Builds the workspace in a temporary folder beside DIR and renames it into place at the end,
// so a failure leaves nothing half-made. Throws AppError with a message for the user: a scale
// below 1, a folder that cannot be written, a workspace already there without `force`, or a
// failing script.
DemoResult buildDemoWorkspace(const DemoOptions& options);

// Where the database scripts are found when DemoOptions::scriptsDir is empty: the installed
// copy beside the program when there is one, else the source tree's.
QString defaultScriptsDir();

} // namespace sigfis::demo
