/*
 * Drives the real receiving window and its cheque editor against a fake settlement and the test
 * database. ShowModal runs the test's hook for each window that opens: the hook for the receiving
 * window clicks its add button, which opens the editor and enters the hook again, nested, for the
 * editor. Values seen inside the hooks are kept in locals and compared after ShowModal returns.
 * Titles and reader settings have to be in the database before abreRecebimento, because the
 * windows read them as they are created or shown.
 */
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque_Detalhe.h"
#include "boleto/recebimento/tests/RecebimentoFalso.h"

#include "platform/serial/SerialPort.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/PseudoTerminal.h"
#include "testsupport/TestDatabase.h"

#include <QTest>

namespace {

// The receiving window of a settlement of type "C" driven as a clerk does,
// with the cheque reader on a pseudo-terminal pair.
class RecebimentoChequeJanelaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // The workstation name under which the reader settings are looked up; it has to match
        // ESTACAO in the rows the tests insert.
        qputenv("ClientName", "CAIXA-TESTE");
        // Takes a number from the cheques' own sequence. Cheques saved later get higher ones, so
        // "sequencial_cheque_pre > ultima" picks out those of this test.
        ultima = valor("SELECT NEXTVAL('kavro_fin.sq_cheque_pre')").toInt();
        liquidacao = std::make_unique<RecebimentoFalso>(ultima);
    }
    void TearDown() override
    {
        // The window holds a pointer to the settlement, so it is freed before the settlement is
        // reset. R is still null when a test stops before abreRecebimento.
        if (R)
            R->Free();
        F_Recebimento_Titulo_Cheque = nullptr;
        liquidacao.reset();
        ExecutaNaSessao("DELETE FROM KAVRO_FIN.WORK_RECEBIMENTO_LINHAS");
        DesfazRecebimentosDemo();
        // The reader settings are put back after each test, changed or not, so that the next one
        // starts as a workstation without a reader.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_leitor_cheque = 0");
        testsupport::execAdmin("DELETE FROM kavro_pcp.parametro_balanca WHERE estacao = 'CAIXA-TESTE'");
        qunsetenv("ClientName");
        DataBaseTest::TearDown();
    }
    // The reader of this workstation on the pseudo-terminal.
    void leitorSerial(const QString &porta)
    {
        // Both settings are needed: the general switch, and a row for company 1 and this
        // workstation with reader type 'S' and its port.
        testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_leitor_cheque = 1");
        testsupport::execAdmin(("INSERT INTO kavro_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor, "
                                "porta_leitor, bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, "
                                "paridade_leitor, controle_fluxo_leitor) VALUES (1, 'CAIXA-TESTE', 'S', '" +
                                porta + "', 9600, 8, 1, 'Nenhum', 'Nenhum')")
                                   .toStdString());
    }
    // Called after the titles are placed in the settlement. The settlement is opened first, as the
    // window is built over it, and the operation "N" is the one that records receipts.
    void abreRecebimento()
    {
        liquidacao->abre();
        R = Form::CreateForm<TF_Recebimento_Titulo_Cheque>(nullptr, liquidacao.get());
        F_Recebimento_Titulo_Cheque = R;
        R->operacao_cheque = QStringLiteral("N");
    }
    // Qt gives keyboard focus only inside the active window, so the focus checks need this. It
    // tries up to 100 times, at most 5 ms each, about half a second in all, and then gives up
    // without failing.
    static void ativa(Form *w)
    {
        for (int i = 0; i < 100 && !w->isActiveWindow(); ++i) {
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    int ultima = 0;
    std::unique_ptr<RecebimentoFalso> liquidacao;
    TF_Recebimento_Titulo_Cheque *R = nullptr;
};

// The whole path of a cheque: the bytes arrive on the port, the editor fills its fields, the clerk
// adds the dates and saves, and the receiving window confirms. The amount is never typed; it comes
// from the title, 350.25.
TEST_F(RecebimentoChequeJanelaTest, AChequeReadBySerialReaderPaysTheTitleAndTheReceiptIsRecorded)
{
    testsupport::PseudoTerminal pty;
    ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
    leitorSerial(pty.PortPath());
    TituloNaLiquidacao(68802, "350.25");
    abreRecebimento();
    TF_Recebimento_Titulo_Cheque_Detalhe *E = R->F_Cheque;
    QString conta, valorInicial, lampada, lido;
    bool codigoBarraSomenteLeitura = false;
    // Entered first for R and then, from within the click on SpeedButton1, for E. Both branches
    // return None and leave the closing to the buttons they click.
    janela = [&](Form *w) {
        if (w == E) {
            ativa(E);
            lampada = E->ComLed1->toolTip();
            valorInicial = E->DBEdit_Valor->Text();
            // With a serial reader the bar code cannot be typed directly, yet the button beside it
            // stays enabled.
            codigoBarraSomenteLeitura = E->DBEdit4->ReadOnly() && E->B_CodigoBarra->Enabled();
            // The reader sends the CMC-7 line in two pieces.
            pty.Write("\x02<34112345<0180001235");
            // The condition is never true, so this runs events for the full 50 ms and the first
            // piece arrives alone. The editor must hold it until the rest comes, or it would cut
            // half a line.
            testsupport::ProcessEventsUntil([] { return false; }, 50);
            pty.Write(">700000123451:\x03");
            // The reading arrives through port events, so they have to be run until the bar code
            // is filled; only then are the other fields compared.
            testsupport::ProcessEventsUntil([&] { return !E->MainTable->FieldByName("CODIGO_BARRA").IsNull(); });
            lido = E->DBEdit1->Text() + u'|' + E->MainTable->FieldByName("BANCO").AsString() + u'|' +
                   E->DBEdit2->Text() + u'|' + E->DBEdit3->Text() + u'|' + E->DBEdit5->Text();
            // Dates far ahead, because one before today would raise a warning and the test expects
            // no message at all.
            E->MainTable->FieldByName("VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::fromDate(2099, 1, 10));
            E->MainTable->FieldByName("VENCIMENTO").SetAsDateTime(DateTime::fromDate(2099, 1, 10));
            E->B_Grava->Click();
            return ModalResult::None;
        }
        EXPECT_EQ(w, R);
        conta = R->Edit3->Text() + u'|' + R->L_NomeBanco->Caption();
        R->SpeedButton1->Click();
        // Read before B_OK, since the cheques must add up to the titles, here 350.25, for the
        // confirmation to go through.
        EXPECT_EQ(R->lbTotalCheque->Caption(), "350,25");
        R->B_OK->Click();
        return ModalResult::None;
    };
    R->ShowModal();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(conta, "45678|Banco Itaú S.A.");
    EXPECT_EQ(lampada, "Leitor Ativado");
    EXPECT_TRUE(codigoBarraSomenteLeitura);
    EXPECT_EQ(valorInicial, "350,25");
    EXPECT_EQ(lido, "341|Banco Itaú S.A.|1234|012345|000123");
    // The saved row is compared as one string, so the fields cut from the line, the amount and the
    // customer are all checked together.
    EXPECT_EQ(valor("SELECT codigo_banco || ' ' || codigo_agencia || ' ' || numero_conta || ' ' || numero_cheque || "
                    "' ' || codigo_barra || ' ' || valor || ' ' || codigo_cliente "
                    "FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre > " + QString::number(ultima)),
              "341 1234 012345 000123 341123450180001235700000123451 350.25 9001");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.link_recebimento_cheque WHERE sequencial_cheque_pre > " +
                    QString::number(ultima)),
              "1");
    EXPECT_EQ(liquidacao->baixas, 1);
}

// One cheque is added, a second refused, the first deleted and another added, and then the run is
// cancelled. Cancelling has to remove the cheque already saved and leave no open transaction.
TEST_F(RecebimentoChequeJanelaTest, WithTwoTitlesOneTypedChequePaysBothAndCancelRemovesIt)
{
    // No reader on this workstation: the cheque is typed.
    TituloNaLiquidacao(68802, "350.25");
    TituloNaLiquidacao(68803, "149.75");
    abreRecebimento();
    TF_Recebimento_Titulo_Cheque_Detalhe *E = R->F_Cheque;
    QStringList adicionar;
    QStringList perguntas;
    int vezesEditor = 0;
    QString valorInicial;
    bool codigoBarraFechado = false;
    // This hook receives messages as well as windows. It answers Yes to a confirmation, so the
    // deletion goes through, and keeps each text for the comparison at the end.
    ScopedModalHook hook([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            perguntas << r.text;
            return r.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
        }
        if (r.window == E) {
            ++vezesEditor;
            valorInicial = E->DBEdit_Valor->Text();
            codigoBarraFechado = E->DBEdit4->ReadOnly() && !E->B_CodigoBarra->Enabled();
            // Only bank and number are filled in; the amount keeps the value proposed by the
            // editor, 350.25 + 149.75 = 500.00.
            E->MainTable->FieldByName("CODIGO_BANCO").SetAsInteger(237);
            E->MainTable->FieldByName("NUMERO_CHEQUE").SetAsString(QStringLiteral("000777"));
            E->B_Grava->Click();
            return ModalResult::None;
        }
        EXPECT_EQ(r.window, R);
        // Notes whether a cheque can be added at this moment. The four calls give yes before the
        // first cheque, no after it, no after the refused one and yes after the deletion.
        const auto estado = [&] { adicionar << (R->SpeedButton1->Enabled() ? "sim" : "não"); };
        estado();
        R->SpeedButton1->Click(); // one cheque for both titles
        estado();
        // A second cheque is refused: the editor closes as it opens.
        R->SpeedButton1Click(R->SpeedButton1);
        // The handler was called directly because the button is disabled by now; the refusal must
        // leave it disabled.
        estado();
        R->SpeedButton3->Click(); // the cheque deleted: adding is possible again
        estado();
        // A new cheque is saved so that the cancel on the next line has something to remove.
        R->SpeedButton1->Click();
        R->B_Cancela->Click();
        return ModalResult::None;
    });
    R->ShowModal();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Deseja excluir registro?")});
    // The editor reached the hook twice, for the first cheque and for the one added after the
    // deletion; the refused opening did not get that far.
    EXPECT_EQ(vezesEditor, 2);
    EXPECT_EQ(valorInicial, "500,00");
    EXPECT_TRUE(codigoBarraFechado);
    EXPECT_EQ(adicionar, (QStringList{"sim", "não", "não", "sim"}));
    // Cancel removed this run's cheques and recorded nothing.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.cheque_pre WHERE sequencial_cheque_pre > " + QString::number(ultima)),
              "0");
    EXPECT_TRUE(liquidacao->titulos.IsEmpty());
    EXPECT_EQ(liquidacao->baixas, 0);
    EXPECT_FALSE(db->InTransaction());
}

TEST_F(RecebimentoChequeJanelaTest, ATypedBarCodeOf29CharactersIsRefusedWhileInserting)
{
    // A reader that types the line into the field ("L").
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_leitor_cheque = 1");
    // Type 'L' needs no port settings: such a reader works as a keyboard, so the bar-code field
    // has to accept typing.
    testsupport::execAdmin("INSERT INTO kavro_pcp.parametro_balanca (codigo_empresa, estacao, tipo_leitor) "
                           "VALUES (1, 'CAIXA-TESTE', 'L')");
    TituloNaLiquidacao(68802, "350.25");
    abreRecebimento();
    TF_Recebimento_Titulo_Cheque_Detalhe *E = R->F_Cheque;
    QString depoisDoCurto, depoisDoCerto;
    bool focoVoltou = false;
    janela = [&](Form *w) {
        if (w == E) {
            ativa(E);
            EXPECT_FALSE(E->DBEdit4->ReadOnly());
            // As the wedge reader types it, then the clerk leaves the field.
            E->DBEdit4->setFocus();
            // The separators are typed too. Cleaned, the line has 29 characters, one fewer than a
            // full CMC-7 line.
            QTest::keyClicks(E->DBEdit4, QStringLiteral("<34112345<0180001235>70000012345:"));
            // Moving the focus away runs the field's exit check, which refuses the line and brings
            // the focus back.
            E->DBDateEdit1->setFocus();
            // The refused line is kept in the field, already cleaned, for the clerk to correct.
            depoisDoCurto = E->MainTable->FieldByName("CODIGO_BARRA").AsString();
            focoVoltou = E->DBEdit4->hasFocus();
            // Selecting everything makes the next keys replace the short line instead of adding to
            // it.
            E->DBEdit4->selectAll();
            QTest::keyClicks(E->DBEdit4, QStringLiteral("<34112345<0180001235>700000123451:"));
            E->DBDateEdit1->setFocus();
            depoisDoCerto = E->MainTable->FieldByName("NUMERO_CONTA").AsString();
            E->B_Sair->Click();
            return ModalResult::None;
        }
        R->SpeedButton1->Click();
        R->B_Cancela->Click();
        return ModalResult::None;
    };
    R->ShowModal();
    // One message for two typed lines: the full line of 30 characters is taken without complaint.
    EXPECT_EQ(mensagens.count(QStringLiteral("Quantidade de caracteres inválida para o código de barras !")), 1)
        << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(depoisDoCurto.size(), 29);
    EXPECT_TRUE(focoVoltou);
    EXPECT_EQ(depoisDoCerto, "012345");
}

// The switch is on but the workstation has no settings row. Unlike with the switch off, where the
// button is disabled too, the clerk can still use it to enter the bar code.
TEST_F(RecebimentoChequeJanelaTest, AWorkstationWithoutReaderSettingsKeepsThePortClosedAndTheBarCodeButton)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_leitor_cheque = 1");
    TituloNaLiquidacao(68802, "350.25");
    abreRecebimento();
    TF_Recebimento_Titulo_Cheque_Detalhe *E = R->F_Cheque;
    QString estado;
    janela = [&](Form *w) {
        if (w == E) {
            estado = QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(E->ComPort->Connected())
                         .arg(E->DBEdit4->ReadOnly())
                         .arg(E->B_CodigoBarra->Enabled())
                         .arg(E->DBEdit1->ReadOnly())
                         .arg(E->ComLed1->toolTip());
            E->B_Sair->Click();
            return ModalResult::None;
        }
        R->SpeedButton1->Click();
        R->B_Cancela->Click();
        return ModalResult::None;
    };
    R->ShowModal();
    // No reader to open, so no complaint about it.
    EXPECT_TRUE(mensagens.filter(QStringLiteral("leitor")).isEmpty()) << mensagens.join(u'\n').toStdString();
    // Port closed, bar code read-only with its button to type it, bank read-only.
    EXPECT_EQ(estado, "0 1 1 1 Leitor Desativado");
}

// The exit handlers are called directly after the fields are set, so each check runs exactly when
// the test wants it and not on a change of focus.
TEST_F(RecebimentoChequeJanelaTest, TypedChequeDatesWarnBeforeTodayAndTheOriginalDueDateFillsTheDueDate)
{
    TituloNaLiquidacao(68802, "350.25");
    abreRecebimento();
    TF_Recebimento_Titulo_Cheque_Detalhe *E = R->F_Cheque;
    QString vencimento, banco;
    bool focoVoltou = false;
    janela = [&](Form *w) {
        if (w == E) {
            ativa(E);
            E->MainTable->FieldByName("CODIGO_BANCO").SetAsInteger(341);
            E->DBEdit1Exit(E->DBEdit1);
            banco = E->MainTable->FieldByName("BANCO").AsString();
            // Yesterday, counted from the current day, so the date stays in the past whenever the
            // test runs.
            E->MainTable->FieldByName("VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::today() + (-1.0));
            E->DBDateEdit1Exit(E->DBDateEdit1);
            focoVoltou = E->DBDateEdit1->hasFocus();
            // A valid original due date is copied to the due date, which is read back below as
            // 01/03/2099.
            E->MainTable->FieldByName("VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::fromDate(2099, 3, 1));
            E->DBDateEdit1Exit(E->DBDateEdit1);
            vencimento = E->MainTable->FieldByName("VENCIMENTO").AsString();
            E->MainTable->FieldByName("VENCIMENTO").SetAsDateTime(DateTime::today() + (-2.0));
            E->DBDateEdit2Exit(E->DBDateEdit2);
            // Drops the unsaved cheque with its past date before the editor is left.
            E->MainTable->Cancel();
            E->B_Sair->Click();
            return ModalResult::None;
        }
        R->SpeedButton1->Click();
        R->B_Cancela->Click();
        return ModalResult::None;
    };
    R->ShowModal();
    EXPECT_EQ(banco, "Banco Itaú S.A.");
    EXPECT_TRUE(focoVoltou);
    EXPECT_EQ(vencimento, "01/03/2099");
    // One warning for yesterday in the original due date and one for two days ago in the due date;
    // the date in 2099 raises none.
    EXPECT_EQ(mensagens.count(QStringLiteral("Data de vencimento não pode ser menor que a data atual!")), 2)
        << mensagens.join(u'\n').toStdString();
}

} // namespace
