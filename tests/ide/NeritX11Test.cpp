// Nerit as a user meets it on an X server: the real program started as a process, its window
// found by the X server's own lists, keys pressed and windows closed as a window manager's title
// bar closes them. Runs under xvfb-run (the X11 tests); without an X server it skips.
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr xcb_keysym_t kKeyF9 = 0xFFC6;

// Polls until the condition holds or the time is up; the last answer.
template <typename Condition> bool waitFor(Condition condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return condition();
        QThread::msleep(20);
    }
    return true;
}

// What the tests need of the X server: its top-level windows, a key pressed in one of them, and
// a window closed as a title bar's close button asks for it (WM_DELETE_WINDOW).
class XServer {
public:
    XServer()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        int screenNumber = 0;
        m_conn = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_conn)) {
            xcb_disconnect(m_conn);
            m_conn = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
    }
    ~XServer()
    {
        if (m_conn)
            xcb_disconnect(m_conn);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return m_conn != nullptr; }

    // A shown top-level window of the process whose title holds the text; 0 when there is none.
    xcb_window_t shownWindow(qint64 pid, const std::string& titlePart)
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, m_root), nullptr);
        if (!tree)
            return 0;
        xcb_window_t found = 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            const xcb_window_t w = children[i];
            if (viewable(w) && property(w, "_NET_WM_PID", XCB_ATOM_CARDINAL) == pidBytes(pid)
                && title(w).find(titlePart) != std::string::npos)
                found = w;
        }
        free(tree);
        return found;
    }

    // The title the window shows, as the X server has it.
    std::string title(xcb_window_t window) { return property(window, "_NET_WM_NAME", atom("UTF8_STRING")); }

    void pressKey(xcb_window_t window, xcb_keysym_t keysym)
    {
        const xcb_keycode_t code = keycodeOf(keysym);
        ASSERT_NE(code, 0) << "no key of the keyboard gives the keysym";
        // Focus first, as a window manager gives it to the window clicked.
        xcb_set_input_focus(m_conn, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        for (const uint8_t type : { uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE) }) {
            xcb_key_press_event_t e;
            std::memset(&e, 0, sizeof e);
            e.response_type = type;
            e.detail = code;
            e.time = XCB_CURRENT_TIME;
            e.root = m_root;
            e.event = window;
            e.child = XCB_NONE;
            e.same_screen = 1;
            xcb_send_event(m_conn, 0, window,
                type == XCB_KEY_PRESS ? uint32_t(XCB_EVENT_MASK_KEY_PRESS) : uint32_t(XCB_EVENT_MASK_KEY_RELEASE),
                reinterpret_cast<const char*>(&e));
        }
        xcb_flush(m_conn);
    }

    void closeWindow(xcb_window_t window)
    {
        xcb_client_message_event_t e;
        std::memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = window;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_conn, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(m_conn);
    }

private:
    static std::string pidBytes(qint64 pid)
    {
        const uint32_t value = uint32_t(pid);
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }

    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* r
            = xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    bool viewable(xcb_window_t w)
    {
        xcb_get_window_attributes_reply_t* a
            = xcb_get_window_attributes_reply(m_conn, xcb_get_window_attributes(m_conn, w), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        return shown;
    }

    std::string property(xcb_window_t w, const char* name, xcb_atom_t type)
    {
        xcb_get_property_reply_t* r
            = xcb_get_property_reply(m_conn, xcb_get_property(m_conn, 0, w, atom(name), type, 0, 1024), nullptr);
        std::string value;
        if (r && r->type == type)
            value.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
        free(r);
        return value;
    }

    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_conn);
        const uint8_t first = setup->min_keycode;
        const uint8_t count = uint8_t(setup->max_keycode - first + 1);
        xcb_get_keyboard_mapping_reply_t* map
            = xcb_get_keyboard_mapping_reply(m_conn, xcb_get_keyboard_mapping(m_conn, first, count), nullptr);
        if (!map)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t code = 0;
        for (int k = 0; k < count && !code; ++k)
            for (int s = 0; s < map->keysyms_per_keycode; ++s)
                if (syms[k * map->keysyms_per_keycode + s] == keysym) {
                    code = xcb_keycode_t(first + k);
                    break;
                }
        free(map);
        return code;
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
};

class NeritOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_x.ok())
            GTEST_SKIP() << "needs an X server (xvfb-run)";
        ASSERT_TRUE(m_dir.isValid());
        // A copy of the program: its settings and recovery files go beside it, in the test's folder.
        m_program = m_dir.filePath(QStringLiteral("Nerit"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QL_NERIT_PROGRAM), m_program));
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void start(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(m_program, arguments);
        ASSERT_TRUE(m_process.waitForStarted());
    }

    xcb_window_t waitForWindow(const std::string& titlePart)
    {
        xcb_window_t window = 0;
        waitFor([&] { return (window = m_x.shownWindow(m_process.processId(), titlePart)) != 0; }, 120000);
        return window;
    }

    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    XServer m_x;
    QTemporaryDir m_dir;
    QString m_program;
    QProcess m_process;
};

// The window closed while a script waits in processmessages() with a window of its own open:
// the script hears 18 and ends, and the program does not outlive its run.
TEST_F(NeritOnX11, ClosingTheWindowDuringARunTellsTheScriptAndEndsTheProgram)
{
    const std::string dir = m_dir.path().toStdString();
    const QString script = path(QStringLiteral("wait.php"));
    ASSERT_TRUE(qltest::writeFileBytes(script,
        "<?php\n$dir = '" + dir
            + "';\n"
              "createobj('TForm', 'Waiting', '');\n"
              "setprop('Waiting', 'Caption', 'Waiting');\n"
              "setprop('Waiting', 'Visible', true);\n"
              "file_put_contents(\"$dir/looping\", '');\n"
              "$answer = 0;\n"
              "$until = microtime(true) + 300;\n"
              "while (microtime(true) < $until) {\n"
              "    $answer = processmessages();\n"
              "    if ($answer == 18) break;\n"
              "    usleep(10000);\n"
              "}\n"
              "file_put_contents(\"$dir/returned\", $answer);\n"));
    start({ script });
    const xcb_window_t window = waitForWindow("Quillane");
    ASSERT_NE(window, 0u) << "Nerit's window did not come up";

    m_x.pressKey(window, kKeyF9);
    ASSERT_TRUE(waitFor([&] { return exists(QStringLiteral("looping")); }, 120000)) << "F9 ran nothing";
    ASSERT_NE(waitForWindow("Waiting"), 0u) << "the script's window did not come up";
    m_x.closeWindow(window);

    ASSERT_TRUE(waitFor([&] { return exists(QStringLiteral("returned")); }, 60000))
        << "the script was never told that the program was asked to quit";
    EXPECT_EQ(qltest::readFileBytes(path(QStringLiteral("returned"))), "18");
    // The run returns right after the script's last line: the process goes with it, where
    // without the mend it stayed until its script ended by itself (here five minutes on). The
    // bound leaves room for the sanitizers' leak check at the process's end.
    QElapsedTimer sinceReturn;
    sinceReturn.start();
    const bool ended
        = waitFor([&] { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10); }, 10000);
    EXPECT_TRUE(ended) << "Nerit was still running " << sinceReturn.elapsed() << " ms after the run returned";
    if (ended) {
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0);
    }
}

// A script's windows and message boxes show the caption the script gave them, and nothing after it.
TEST_F(NeritOnX11, AScriptsWindowsShowTheirOwnCaption)
{
    const QString script = path(QStringLiteral("caption.php"));
    ASSERT_TRUE(qltest::writeFileBytes(script,
        "<?php\ncreateobj('TForm', 'Confirm', '');\nsetprop('Confirm', 'Caption', 'Confirm');\n"
        "setprop('Confirm', 'Visible', true);\nmessage('Confirm', 'Really?', 'Question', 0);\n"));
    start({ QStringLiteral("run"), script });
    const xcb_window_t box = waitForWindow("Question");
    ASSERT_NE(box, 0u) << "the message box did not come up";
    EXPECT_EQ(m_x.title(box), "Question");
    const xcb_window_t form = m_x.shownWindow(m_process.processId(), "Confirm");
    ASSERT_NE(form, 0u);
    EXPECT_EQ(m_x.title(form), "Confirm");
    m_x.closeWindow(box);
    ASSERT_TRUE(
        waitFor([&] { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10); }, 60000));
    EXPECT_EQ(m_process.exitCode(), 0);
}

// The sample that waits for its own window ends once that window is closed.
TEST_F(NeritOnX11, TheControlsSampleEndsWithItsWindow)
{
    start({ QStringLiteral("run"), QStringLiteral(QL_SAMPLES_DIR "/interactive/controls.php") });
    const xcb_window_t window = waitForWindow("Controls");
    ASSERT_NE(window, 0u) << "the sample's window did not come up";
    m_x.closeWindow(window);
    const bool ended
        = waitFor([&] { return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(10); }, 60000);
    ASSERT_TRUE(ended) << "the sample went on after its window was closed";
    EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_process.exitCode(), 0);
}

} // namespace
