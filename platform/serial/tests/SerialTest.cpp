/*
 * Checks the serial reader code at three levels: how reader columns become SerialSettings values,
 * how PacketSplitter cuts a byte stream into packets, and how a SerialPort behaves on a
 * pseudo-terminal. The port tests write bytes to the terminal, run the event loop, and look at
 * what the OnPacket, AfterOpen and AfterClose callbacks recorded. Delivery depends on which window
 * is active, so those tests activate a form before they write. The setup dialog is driven through
 * a modal hook, with no user present.
 */
#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialSetupDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/tests/UiTestApp.h"
#include "platform/types/Exception.h"
#include "testsupport/PseudoTerminal.h"

#include <gtest/gtest.h>

namespace {

using S = SerialSettings;

// The rules differ by column: an unlisted speed, data bits value or flow control leaves the
// setting as it was, while an unlisted stop bits or parity value selects a fixed fallback.
TEST(SerialSettings, ReaderColumnsMapByTheProductRules)
{
    S s;
    s.ApplySpeed(9600);
    EXPECT_EQ(s.baudRate, 9600);
    s.ApplySpeed(14400);
    EXPECT_EQ(s.baudRate, 14400);
    s.ApplySpeed(1200); // not one of the reader's speeds: kept
    EXPECT_EQ(s.baudRate, 14400);
    s.ApplyDataBits(8);
    EXPECT_EQ(s.dataBits, 8);
    s.ApplyDataBits(9);
    EXPECT_EQ(s.dataBits, 8);

    // The 0.0 row covers a value that matches no case: it falls to Two and does not keep the
    // setting left by the row before.
    const struct { double bits; S::StopBits expected; } stops[] = {
        {1.0, S::StopBits::One}, {1.5, S::StopBits::OneAndHalf}, {2.0, S::StopBits::Two}, {0.0, S::StopBits::Two}};
    for (const auto &c : stops) {
        s.ApplyStopBits(c.bits);
        EXPECT_EQ(s.stopBits, c.expected) << c.bits;
    }
    // Names match by exact case, so "par" is not "Par"; it ends as Space, as the empty name does.
    const struct { const char *name; S::Parity expected; } parities[] = {
        {"Nenhum", S::Parity::None}, {"Par", S::Parity::Even}, {"Ímpar", S::Parity::Odd},
        {"Marca", S::Parity::Mark}, {"par", S::Parity::Space}, {"", S::Parity::Space}};
    for (const auto &c : parities) {
        // fromUtf8 is needed for "Ímpar", whose first letter takes more than one byte.
        s.ApplyParity(QString::fromUtf8(c.name));
        EXPECT_EQ(s.parity, c.expected) << c.name;
    }
    s.ApplyFlowControl(QStringLiteral("Hardware"));
    EXPECT_EQ(s.flowControl, S::FlowControl::Hardware);
    s.ApplyFlowControl(QStringLiteral("XON")); // unknown: unchanged
    EXPECT_EQ(s.flowControl, S::FlowControl::Hardware);
    s.ApplyFlowControl(QStringLiteral("Software"));
    EXPECT_EQ(s.flowControl, S::FlowControl::Software);
    s.ApplyFlowControl(QStringLiteral("Nenhum"));
    EXPECT_EQ(s.flowControl, S::FlowControl::None);
}

TEST(PacketSplitter, CutsPacketsOutOfAnyPieces)
{
    const struct {
        const char *name;
        QList<QByteArray> pieces;
        QList<QByteArray> packets;
    } cases[] = {
        {"whole packet", {"\x02<123:\x03"}, {"123"}},
        {"split inside both marks", {"\x02", "<12", "3:", "\x03"}, {"123"}},
        {"two packets in one read", {"\x02<1:\x03\x02<2:\x03"}, {"1", "2"}},
        {"noise before the start dropped", {"xx:\x03yy\x02<7:\x03zz"}, {"7"}},
        {"packet cut short by a new start", {"\x02<12\x02<34:\x03"}, {"34"}},
        {"no stop yet", {"\x02<12"}, {}},
    };
    // Each case gets a new splitter, so an unfinished packet cannot leak into the next one. Feed
    // returns only the packets its piece completes; the results are joined before comparing.
    for (const auto &c : cases) {
        PacketSplitter p(QByteArray("\x02<"), QByteArray(":\x03"));
        QList<QByteArray> got;
        for (const QByteArray &piece : c.pieces)
            got += p.Feed(piece);
        EXPECT_EQ(got, c.packets) << c.name;
    }
    // With empty marks the third argument cuts by length: nine bytes give two packets of four and
    // leave "9". Adding "0" makes two pending bytes, still short of four, so nothing comes out.
    PacketSplitter bySize(QByteArray(), QByteArray(), 4);
    EXPECT_EQ(bySize.Feed("123456789"), (QList<QByteArray>{"1234", "5678"}));
    EXPECT_TRUE(bySize.Feed("0").isEmpty());
}

// Gives each test a fresh pseudo-terminal, two windows and a configured but unopened port. The
// callbacks append to packets and notices, so a test can wait on their size and check their order.
class SerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uiTestApp();
        pty = std::make_unique<testsupport::PseudoTerminal>();
        // A failure here ends SetUp before the forms exist and the test body is not run, but
        // TearDown still is; hence its null checks.
        ASSERT_TRUE(pty->Ready()) << pty->Error().toStdString();
        reader = Form::CreateForm<Form>(nullptr);
        reader->setObjectName(QStringLiteral("leitor"));
        other = Form::CreateForm<Form>(nullptr);
        // An empty window of no width is never activated by the platform.
        reader->resize(200, 100);
        other->resize(200, 100);
        port = new SerialPort(reader);
        port->Settings.port = pty->PortPath();
        // A pseudo-terminal takes only eight data bits without parity.
        port->Settings.dataBits = 8;
        port->SetFraming(QByteArray("\x02<"), QByteArray(":\x03"));
        port->SetReceiver(reader);
        port->OnPacket = [this](const QString &p) { packets << p; };
        port->AfterOpen = [this] { notices << QStringLiteral("aberta"); };
        port->AfterClose = [this] { notices << QStringLiteral("fechada"); };
    }
    void TearDown() override
    {
        if (reader)
            reader->Free();
        if (other)
            other->Free();
    }
    // Activation arrives through the event loop, so this waits until Qt reports the window as
    // active. The wait's result is not checked here; tests that depend on it assert activeWindow()
    // themselves.
    void activate(Form *f)
    {
        f->Show();
        f->activateWindow();
        testsupport::ProcessEventsUntil([f] { return QApplication::activeWindow() == f; });
    }

    // Destroyed with the fixture, after TearDown has freed the forms.
    std::unique_ptr<testsupport::PseudoTerminal> pty;
    Form *reader = nullptr;
    Form *other = nullptr;
    SerialPort *port = nullptr;
    QStringList packets;
    QStringList notices;
};

TEST_F(SerialPortTest, PacketsReachTheActiveReaderWindowOnly)
{
    activate(reader);
    ASSERT_EQ(QApplication::activeWindow(), reader);
    port->Open();
    EXPECT_TRUE(port->Connected());
    EXPECT_EQ(notices, QStringList{QStringLiteral("aberta")});

    // One reading arriving in three pieces.
    pty->Write("\x02<34112345<0180001235>7021");
    // The condition is never true, so this runs events for the whole wait. It lets the first piece
    // be read on its own before the next is written.
    testsupport::ProcessEventsUntil([] { return false; }, 100);
    pty->Write("00012345:");
    testsupport::ProcessEventsUntil([] { return false; }, 100);
    // The data so far ends with ":", only the first byte of the stop mark, so no packet may be out
    // yet.
    EXPECT_TRUE(packets.isEmpty());
    pty->Write("\x03");
    ASSERT_TRUE(testsupport::ProcessEventsUntil([this] { return packets.size() == 1; }));
    EXPECT_EQ(packets.at(0), "34112345<0180001235>702100012345");

    // Two readings in one write.
    pty->Write("\x02<A:\x03\x02<B:\x03");
    ASSERT_TRUE(testsupport::ProcessEventsUntil([this] { return packets.size() == 3; }));
    EXPECT_EQ(packets.mid(1), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // Another window is active: the reading is dropped, not kept for later.
    activate(other);
    ASSERT_EQ(QApplication::activeWindow(), other);
    pty->Write("\x02<perdido:\x03");
    // The wait must come before reader is activated again; otherwise the bytes could still be
    // unread then and be delivered as a normal packet.
    testsupport::ProcessEventsUntil([] { return false; }, 300);
    activate(reader);
    pty->Write("\x02<C:\x03");
    // A reading kept for later would show up here as an additional packet ahead of "C".
    ASSERT_TRUE(testsupport::ProcessEventsUntil([this] { return packets.size() == 4; }));
    EXPECT_EQ(packets.last(), "C");

    port->Close();
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(notices, (QStringList{QStringLiteral("aberta"), QStringLiteral("fechada")}));
    port->Close(); // closing a closed port: no second notice
    EXPECT_EQ(notices.size(), 2);
}

// One and a half stop bits, a Windows-only setting, open here with two.
TEST_F(SerialPortTest, OneAndAHalfStopBitsOpenWithTwo)
{
    port->Settings.ApplyStopBits(1.5);
    port->Open();
    EXPECT_TRUE(port->Connected());
    // The fallback applies to the device only; the stored setting keeps the value that was asked
    // for.
    EXPECT_EQ(port->Settings.stopBits, SerialSettings::StopBits::OneAndHalf);
    port->Close();
}

TEST_F(SerialPortTest, AMissingPortIsAnErrorNamingIt)
{
    port->Settings.port = pty->PortPath() + QStringLiteral("-inexistente");
    try {
        port->Open();
        FAIL() << "opened";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("-inexistente"))) << e.message().toStdString();
    }
    // A failed Open leaves the port closed and does not run AfterOpen.
    EXPECT_FALSE(port->Connected());
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SerialPortTest, SetupDialogChangesTheSettingsOnlyOnOK)
{
    // Captured by reference, so one hook serves both runs and the test picks the button by
    // changing this variable.
    ModalResult answer = ModalResult::OK;
    ScopedModalHook hook([&](ModalRequest &r) {
        auto *d = qobject_cast<TF_ConfiguraPortaSerial *>(r.window);
        EXPECT_NE(d, nullptr);
        // Returning here keeps a wrong window from being dereferenced below; the failed
        // expectation has already been recorded.
        if (!d)
            return ModalResult::Cancel;
        // The dialog must open showing the port's current settings.
        EXPECT_EQ(d->CB_Porta->currentText(), pty->PortPath());
        EXPECT_EQ(d->CB_Paridade->Text(), "Nenhum");
        d->CB_Velocidade->setCurrentText(QStringLiteral("9600"));
        d->CB_BitsParada->setCurrentText(QStringLiteral("2"));
        (answer == ModalResult::OK ? d->B_OK : d->B_Cancela)->Click();
        // The clicked button decides the outcome: the hook returns None in both runs, yet
        // ShowSetupDialog gives false for one and true for the other.
        return ModalResult::None;
    });
    answer = ModalResult::Cancel;
    EXPECT_FALSE(port->ShowSetupDialog(reader));
    // Still the value from before the dialog, although "9600" was chosen in it.
    EXPECT_EQ(port->Settings.baudRate, 2400);
    answer = ModalResult::OK;
    EXPECT_TRUE(port->ShowSetupDialog(reader));
    EXPECT_EQ(port->Settings.baudRate, 9600);
    EXPECT_EQ(port->Settings.stopBits, S::StopBits::Two);
    // Fields the hook did not touch must come through OK unchanged.
    EXPECT_EQ(port->Settings.dataBits, 8);
    EXPECT_EQ(port->Settings.port, pty->PortPath());
    // The new settings hold on the device.
    port->Open();
    EXPECT_TRUE(port->Connected());
}

} // namespace
