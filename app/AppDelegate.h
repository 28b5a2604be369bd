#pragma once

#include <QObject>

#include <memory>

class KaloWidget;
class MainSingleController;
class QWidget;

// Assembles the running application at launch and takes it apart at the end: the current
// document is loaded before any window exists and saved, with the cursor location, whenever
// the process ends in an ordinary way.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Stops the autosave and saves; the windows still exist. Later calls do nothing.
    void applicationWillTerminate();
    // The desktop session is ending: save now, as the session may end the process without
    // another word.
    void commitData();

    MainSingleController* mainSingleController() const { return m_mainSingleController.get(); }

private:
    std::unique_ptr<MainSingleController> m_mainSingleController;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<KaloWidget> m_widget;
};
