#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace dtk::widgets {

class CommonDialog;

// Title of every message box and input box that gives none of its own.
inline const QString kDefaultDialogTitle = QStringLiteral("信息：");

// The modal dialogs a window shows. Windows reach them only through this interface, so a
// test can answer them without a user.
class DialogService {
  public:
    enum class Icon { None, Exclamation, Error };

    virtual ~DialogService() = default;

    // messageBox: an OK box with the default title.
    virtual void message(QWidget* parent, const QString& text, Icon icon) = 0;

    // A question box with the default title and the buttons 是 and 否; 否 is the default
    // button and Escape answers it. True only when the user answered 是.
    virtual bool ask(QWidget* parent, const QString& question) = 0;

    // inputBox for an integer: only "-" and digits can be typed. The entered text, or
    // nothing on Cancel.
    virtual std::optional<QString> inputInteger(QWidget* parent, const QString& prompt,
                                                const QString& initialText) = 0;

    // showCommonDialog: an open or save dialog as the unit describes; true when the user
    // confirmed a file, which is then the unit's fileName.
    virtual bool chooseFile(QWidget* parent, CommonDialog& dialog) = 0;
};

// The real dialogs.
class QtDialogService : public DialogService {
  public:
    void message(QWidget* parent, const QString& text, Icon icon) override;
    bool ask(QWidget* parent, const QString& question) override;
    std::optional<QString> inputInteger(QWidget* parent, const QString& prompt,
                                        const QString& initialText) override;
    bool chooseFile(QWidget* parent, CommonDialog& dialog) override;
};

} // namespace dtk::widgets
