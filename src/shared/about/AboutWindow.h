#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>

namespace Ui {
class AboutWindow;
}

namespace dtk {

// The about window: the program's title banner with its version over it, on a green
// background, and no title text; closed with its close box. Its form holds the client
// area, 393 x 269, that the 399 x 294 window leaves (widgets::clientSizeOf).
class AboutWindow : public QDialog {
    Q_OBJECT

  public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<Ui::AboutWindow> ui_;
    QPixmap background_;
};

// "关于": shows a new AboutWindow modally over parent, centred on the screen; returns when
// the user closes it.
void showAboutWindow(QWidget* parent);

} // namespace dtk
