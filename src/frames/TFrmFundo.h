#pragma once

#include <QDialog>
#include <QPointer>

namespace sigfis::gui {

// A dimmed, semi-transparent window over the desktop's work area on which a dialog is shown.
// Five levels exist so that a dialog shown this way can show another one the same way; each
// level has at most one backdrop at a time.
class TFrmFundo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLevels = 5;
    static const QColor& colour(); // dark grey: red, green and blue 83
    static constexpr qreal kOpacity = 200.0 / 255.0;

    // The backdrop of a level (1-5), or null when that level is free.
    static TFrmFundo* atLevel(int level);

    int level() const { return level_; }
    // How long after it is shown the backdrop shows its dialog.
    int delayMs() const { return level_ >= 4 ? 50 : 100; }

private:
    friend int MOSTRA_COM_FUNDO(QDialog* form);
    TFrmFundo(int level, QDialog* form);
    ~TFrmFundo() override;

    void showEvent(QShowEvent* event) override;
    void showForm();

    int level_;
    QPointer<QDialog> form_;
    bool started_ = false;
};

// Shows `form` modally over a dimmed backdrop and returns the form's result code; 0 when all
// five backdrops are in use (nothing is shown). The form's "tag" property is copied to the
// backdrop as the old windows did. The caller keeps owning the form.
int MOSTRA_COM_FUNDO(QDialog* form);

} // namespace sigfis::gui
