// The attachments of a payable through the detail window: a file stored
// byte for byte, a description changed without touching the content, the
// required file and description, a stored file opened only as a document
// from the private folder, and the attachments of the title's invoice.
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "payables/TituloPagarAnexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/tests/DetalheTituloPagarTeste.h"
#include "testsupport/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Decodes the literal as UTF-8, which the accented messages and titles compared in these tests
// depend on.
QString S(const char *t) { return QString::fromUtf8(t); }

// Fixture that replaces the desktop launcher with a recorder, so opening an attachment leaves a
// line in `desktop` instead of starting a program. The tests drive the windows through the
// inherited `edita` and then compare the stored rows, `mensagens`, `erros` and `desktop`.
class TituloPagarAnexosTest : public TituloPagarDetalheTest
{
protected:
    void SetUp() override
    {
        TituloPagarDetalheTest::SetUp();
        // The call hands back the executor in force, kept so that TearDown can reinstall it. The
        // replacement returns true, so the code under test goes on as if the launch had worked.
        anterior_ = DefineExecutorDesktop([this](const QString &programa, const QStringList &argumentos) {
            desktop << programa + u' ' + argumentos.join(u' ');
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder captures `this`, so it must be gone before the fixture is destroyed;
        // otherwise a later launch would write into a dead object.
        DefineExecutorDesktop(anterior_);
        // Clears by title and invoice, not by attachment id, because rows saved through the window
        // get ids the tests do not know.
        testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_anexos WHERE sequencial_titulo_pagar = 5905");
        testsupport::execAdmin("DELETE FROM kavro_mat.nota_entrada_anexos WHERE sequencial_nota_entrada = 9401");
        testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = NULL"
                               " WHERE sequencial_titulo_pagar = 5909");
        TituloPagarDetalheTest::TearDown();
    }

    // Read again at each use, so a handler built before the window is shown still compares against
    // the current pointer.
    TF_Titulo_Pagar_Detalhe_Anexos *janelaAnexo() const { return F_Titulo_Pagar_Detalhe_Anexos; }

    // The attachment window driven as a user: the file chosen (none: not
    // touched), the description typed (none: kept), then "&Grava"; a refused
    // save is cancelled.
    std::function<ModalResult(Form *)> preenche(const QString &arquivo, const std::optional<QString> &descricao)
    {
        // The arguments are captured by value because the handler runs after `preenche` has
        // returned, when references to its temporaries would dangle.
        return [this, arquivo, descricao](Form *w) {
            if (w != janelaAnexo())
                return ModalResult::Cancel;
            // Set before the click, so the choice is already in place when the button asks for a
            // file.
            arquivoEscolhido = arquivo;
            if (!arquivo.isEmpty())
                janelaAnexo()->B_Anexo->Click();
            // A description that is present but empty counts as typed: `preenche(arquivo,
            // QString())` blanks the field, while `std::nullopt` would leave it as it was.
            if (descricao) {
                // Qt gives a widget keyboard focus only in the active window, so the `setFocus`
                // below takes effect at once only after this wait.
                if (!janelaAnexo()->isActiveWindow()) {
                    janelaAnexo()->activateWindow();
                    EXPECT_TRUE(QTest::qWaitForWindowActive(janelaAnexo()));
                }
                janelaAnexo()->edmDescricao->setFocus();
                janelaAnexo()->edmDescricao->setPlainText(*descricao);
            }
            janelaAnexo()->B_Grava->Click();
            // Still visible after "&Grava" means the save was refused; without the cancel the
            // modal window would stay open and `edita` would not get control back.
            if (janelaAnexo()->isVisible())
                janelaAnexo()->Cancela();
            // By now the window has been closed through its own methods, so the handler has no
            // modal result of its own to give.
            return ModalResult::None;
        };
    }

    // Creates the file in the temporary folder and returns its full path. `f` is closed, and so
    // flushed, when it goes out of scope, so the caller finds the content complete on disk.
    QString arquivoCom(const char *nome, const QByteArray &conteudo)
    {
        const QString caminho = pasta.filePath(S(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }

    // Flattens the attachments of title 5905 into one string, in id order, with the content in
    // lowercase hex as `QByteArray::toHex` writes it. A file holding "%PDF-1.4" gives
    // "Recibo|recibo.pdf|255044462d312e34"; no rows give an empty string, which compares equal to
    // `QString()`.
    QString anexos()
    {
        return valor(S("SELECT COALESCE(string_agg(descricao || '|' || nome_arquivo || '|' || COALESCE(encode(arquivo,"
                       " 'hex'), '<nulo>'), ',' ORDER BY id_titulo_pagar_anexos), '') FROM kavro_fin.titulo_pagar_anexos"
                       " WHERE sequencial_titulo_pagar = 5905"));
    }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir pasta;
    // One entry per launch, the program and its arguments joined by spaces, as in "xdg-open
    // <folder>nota.pdf".
    QStringList desktop;
    // The ORIGEM of the current row each time the invoice's attachments window was shown.
    QStringList origens;

private:
    ExecutorDesktop anterior_;
};

TEST_F(TituloPagarAnexosTest, ArquivoGuardadoByteAByteEDescricaoAlteradaSemTocarNoConteudo)
{
    // All 256 byte values, then CR, LF, NUL, CR: 260 bytes that would change under text
    // conversion, line-end translation or a cut at the first NUL.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // The explicit length is needed because the NUL in the middle would otherwise end the literal
    // after two bytes.
    bytes.append("\r\n\0\r", 4);
    const QString arquivo = arquivoCom("recibo.bin", bytes);
    const QString hex = QString::fromLatin1(bytes.toHex());

    // Starts as true, so the check for false also proves that the lambda ran and read the button.
    bool modifica = true;
    edita(5905, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->tabAnexos);
        modifica = detalhe()->B_ModificaAnexos->isEnabled();
        detalhe()->B_AdicionaAnexos->Click();
    }, preenche(arquivo, S("Recibo de entrega")));
    EXPECT_FALSE(modifica) << "no attachment yet";
    EXPECT_EQ(anexos(), S("Recibo de entrega|recibo.bin|") + hex);

    novaLista();
    // No file is chosen this time, so the name and all 260 bytes must come back as the first save
    // left them.
    edita(5905, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->tabAnexos);
        detalhe()->B_ModificaAnexos->Click();
    }, preenche(QString(), S("Recibo assinado")));
    EXPECT_EQ(anexos(), S("Recibo assinado|recibo.bin|") + hex);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(TituloPagarAnexosTest, ArquivoEDescricaoObrigatorios)
{
    // Each opening lacks exactly one thing, the file in the first and the description in the
    // second, so the two messages arrive in that order and neither can hide the other.
    const QString arquivo = arquivoCom("nota.pdf", "%PDF-1.4");
    edita(5905, [&] { detalhe()->B_AdicionaAnexos->Click(); }, preenche(QString(), S("Sem arquivo")));
    novaLista();
    edita(5905, [&] { detalhe()->B_AdicionaAnexos->Click(); }, preenche(arquivo, QString()));
    EXPECT_EQ(mensagens, (QStringList{S("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."),
                                      S("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por "
                                        "favor verifique.")}));
    EXPECT_EQ(anexos(), QString());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A file that can no longer be read when the attachment is saved stores
// nothing, also for a title of the returns wizard (saved without the
// window's transaction); there a readable file is stored with its row.
TEST_F(TituloPagarAnexosTest, ArquivoIlegivelNaoDeixaAnexoSemConteudo)
{
    for (int devolucao : {0, 1}) {
        SCOPED_TRACE(devolucao);
        novaLista();
        lista->utiliza_devolucao = devolucao;
        // Written anew on each pass, because the pass before deleted it.
        const QString arquivo = arquivoCom("sumiu.pdf", "%PDF-1.4");
        edita(5905, [&] {
            detalhe()->PageControl1->SetActivePage(detalhe()->tabAnexos);
            detalhe()->B_AdicionaAnexos->Click();
        }, [&](Form *w) {
            if (w != janelaAnexo())
                return ModalResult::Cancel;
            arquivoEscolhido = arquivo;
            janelaAnexo()->B_Anexo->Click();
            // Removed between the choice and the save: the window accepts an existing file, and
            // the failure comes only at "&Grava".
            QFile::remove(arquivo);
            janelaAnexo()->edmDescricao->setPlainText(S("Comprovante"));
            janelaAnexo()->B_Grava->Click();
            if (janelaAnexo()->isVisible())
                janelaAnexo()->Cancela();
            return ModalResult::None;
        });
        EXPECT_EQ(anexos(), QString());
        EXPECT_FALSE(erros.isEmpty()) << "the unreadable file is reported";
        // The failed save must not leave a transaction open, whichever way the title is saved.
        EXPECT_FALSE(db->InTransaction());
        // Without this, the errors of the first pass would satisfy the check of the second, and
        // the final check for no errors would fail.
        erros.clear();
    }

    const QString arquivo = arquivoCom("recibo.pdf", "%PDF-1.4");
    novaLista();
    lista->utiliza_devolucao = 1;
    edita(5905, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->tabAnexos);
        detalhe()->B_AdicionaAnexos->Click();
    }, preenche(arquivo, S("Recibo")));
    EXPECT_EQ(anexos(), S("Recibo|recibo.pdf|") + QString::fromLatin1(QByteArray("%PDF-1.4").toHex()));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A stored name is only a base name in the private folder, and a launcher is
// written but never handed to the desktop.
TEST_F(TituloPagarAnexosTest, ArquivoAbertoComoDocumentoNaPastaPrivada)
{
    // The doubled backslash reaches PostgreSQL as `\x`, its hex notation for bytea. The first name
    // climbs two folders and the second is plain, so one run covers both the refusal and the
    // launch.
    testsupport::execAdmin("INSERT INTO kavro_fin.titulo_pagar_anexos VALUES"
                           " (88301, 5905, 'Atalho', '../../x.desktop', '\\x5b4465736b746f7020456e7472795d'),"
                           " (88302, 5905, 'Nota', 'nota.pdf', '\\x255044462d312e34')");
    // File names are appended to this directly, so the checks take it to end with a separator.
    const QString privada = RetornaDiretorioPrivado();
    // A copy left by an earlier run would make the check that the file was written pass by itself.
    QFile::remove(privada + S("x.desktop"));
    edita(5905, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->tabAnexos);
        for (double id : {88301.0, 88302.0}) {
            ASSERT_TRUE(detalhe()->Q_TituloPagarAnexos->Locate(S("ID_TITULO_PAGAR_ANEXOS"), Variant(id)));
            detalhe()->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
        }
    });
    // The message quotes the stored name whole, although the file is written under its base name.
    EXPECT_EQ(mensagens, QStringList{S("O arquivo \"../../x.desktop\" não é um documento e não foi aberto.")});
    // Comparing the whole list also proves that x.desktop was not launched.
    EXPECT_EQ(desktop, QStringList{S("xdg-open ") + privada + S("nota.pdf")});
    QFile lancador(privada + S("x.desktop"));
    ASSERT_TRUE(lancador.open(QIODevice::ReadOnly)) << "written under its base name in the private folder";
    EXPECT_EQ(lancador.readAll(), QByteArray("[Desktop Entry]"));
    // Resolves the stored name against the private folder, to show that nothing was written two
    // levels above it.
    EXPECT_FALSE(QFile::exists(QDir(privada).absoluteFilePath(S("../../x.desktop"))));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(TituloPagarAnexosTest, AnexosDaNotaDeEntradaDoTitulo)
{
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = 9401"
                           " WHERE sequencial_titulo_pagar = 5909");
    // Run twice, before and after the invoice has an attachment. The cast picks out the invoice's
    // window; whatever window appears is cancelled.
    const auto botao = [&] {
        edita(5909, [&] {
            detalhe()->PageControl1->SetActivePage(detalhe()->TabSheet6);
            detalhe()->B_AnexosNotaEntrada->Click();
        }, [&](Form *w) {
            auto *j = dynamic_cast<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada *>(w);
            if (j)
                origens << j->Q_NotaEntradaAnexos->FieldByName(S("ORIGEM")).AsString();
            return ModalResult::Cancel;
        });
    };
    // With no attachments the button should answer with the message alone. Had the window opened
    // here, `origens` would hold two entries at the end instead of one.
    botao();
    EXPECT_EQ(mensagens, QStringList{S("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.")});

    // The content can stay NULL because this test lists the file without opening it.
    testsupport::execAdmin("INSERT INTO kavro_mat.nota_entrada_anexos VALUES (88401, 9401, 'DANFE', 'danfe.pdf', NULL)");
    mensagens.clear();
    novaLista();
    botao();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(origens, QStringList{S("Nota Entrada")});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A title only consulted (browse): the first "&Adiciona" puts it into
// editing and adds nothing, the second adds the attachment.
TEST_F(TituloPagarAnexosTest, TituloEmConsultaEntraEmEdicaoAntesDeAnexar)
{
    // Sets up the consulted title: changes switched off for company 1, and 5905 approved with its
    // approval row. The check on `antes` confirms that it really opens in browse.
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET altera_titulo_pagar = 0 WHERE codigo_empresa = 1");
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'A' WHERE sequencial_titulo_pagar = 5905");
    testsupport::execAdmin("INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar,"
                           " tipo, usuario, data) VALUES (88501, 5905, 'A', 'CARLA', '2026-12-16 10:00:00')");
    const QString arquivo = arquivoCom("contrato.txt", "contrato");
    int janelas = 0;
    // Both start as Inactive, a state neither check accepts, so a lambda that did not run cannot
    // pass.
    DataSetState antes = DataSetState::Inactive, depois = DataSetState::Inactive;
    const auto filha = preenche(arquivo, S("Contrato assinado"));
    edita(5905, [&] {
        antes = q().State();
        detalhe()->B_AdicionaAnexos->Click();
        depois = q().State();
        detalhe()->B_AdicionaAnexos->Click();
        // The title window is cancelled after the attachment was saved, and the attachment is
        // still expected in the table.
        detalhe()->Cancela();
    }, [&](Form *w) {
        // Counts the windows shown around the usual handler; one window for two clicks proves that
        // the first click opened none.
        ++janelas;
        return filha(w);
    });
    // Restored before the checks, since the parameter belongs to the whole company and the title
    // is shared with other tests.
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE id_titulo_pagar_aprovacao = 88501");
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET situacao_aprovacao = 'N' WHERE sequencial_titulo_pagar = 5905");
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET altera_titulo_pagar = 1 WHERE codigo_empresa = 1");
    EXPECT_EQ(antes, DataSetState::Browse);
    EXPECT_EQ(depois, DataSetState::Edit);
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(anexos(), S("Contrato assinado|contrato.txt|") + QString::fromLatin1(QByteArray("contrato").toHex()));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The invoice's attachments window over its four sources: the invoice's
// own files; a payable naming the invoice (only while the invoice has no
// due dates and the payable pays no livestock settlement); the payables of
// its due dates; the payables of a settlement that includes it. A stored
// "../x.sh" is refused, "nota.pdf" opened from the private folder.
TEST_F(TituloPagarAnexosTest, AnexosDaNotaPelasQuatroOrigens)
{
    // In a raw string the backslash of `\x` is written once. Titles 5909 and 5910 have attachments
    // but no tie to invoice 9111 yet, so they must stay out of the list until the later inserts
    // connect them.
    testsupport::execAdmin(R"(
        INSERT INTO kavro_mat.nota_entrada_anexos VALUES
            (88601, 9111, 'Script', '../x.sh', '\x23212f62696e2f73680a'),
            (88602, 9111, 'DANFE', 'nota.pdf', '\x255044462d312e34');
        INSERT INTO kavro_fin.titulo_pagar_anexos VALUES
            (88611, 5905, 'Recibo', 'recibo5905.pdf', NULL),
            (88612, 5909, 'Recibo', 'recibo5909.pdf', NULL),
            (88613, 5910, 'Recibo', 'recibo5910.pdf', NULL);
        UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = 9111 WHERE sequencial_titulo_pagar = 5905)");
    // Created without an owner and never shown, so the test must free it itself; its query is
    // driven directly.
    auto *j = Form::CreateForm<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(nullptr);
    // Closes and reopens the query on each call, so rows inserted or deleted since the last call
    // are seen. The result joins "ORIGEM:NOME_ARQUIVO" pairs with commas, in the query's own
    // order.
    const auto arquivos = [j] {
        Query &q = *j->Q_NotaEntradaAnexos;
        q.Close();
        q.ParamByName(S("SEQUENCIAL_NOTA_ENTRADA")).SetAsInteger(9111);
        q.Open();
        QStringList a;
        for (q.First(); !q.Eof(); q.Next())
            a << q.FieldByName(S("ORIGEM")).AsString() + u':' + q.FieldByName(S("NOME_ARQUIVO")).AsString();
        return a.join(u',');
    };
    const QString proprias = S("Nota Entrada:../x.sh,Nota Entrada:nota.pdf");
    EXPECT_EQ(arquivos(), proprias + S(",Título - PREV-01/27:recibo5905.pdf"));
    // 5905 still names the invoice, so its disappearance from the list comes from this due date
    // alone.
    testsupport::execAdmin("INSERT INTO kavro_mat.vencimentos_nota VALUES (9111, 5909, 0)");
    EXPECT_EQ(arquivos(), proprias + S(",Título - NF-1990/1:recibo5909.pdf")) << "due dates replace the invoice key";
    // Removing the due date would let 5905 back in through its invoice key, but the settlement now
    // pays it. It must appear once, not twice. The order is checked too: 5910 comes first although
    // its attachment id, 88613, is higher than 88611.
    testsupport::execAdmin(R"(
        DELETE FROM kavro_mat.vencimentos_nota WHERE sequencial_nota_entrada = 9111;
        INSERT INTO kavro_pec.acerto (id_acerto, data) VALUES (88700, '2026-12-10');
        INSERT INTO kavro_pec.acerto_nota_fiscal VALUES (88700, 9111);
        INSERT INTO kavro_pec.acerto_forma_pagamento VALUES (88700, 5910), (88700, 5905))");
    EXPECT_EQ(arquivos(), proprias + S(",Título - INV-US-9:recibo5910.pdf,Título - PREV-01/27:recibo5905.pdf"))
        << "a settlement's payables, and 5905 only as one of them";
    // The loop leaves the query on its last row, a payable's file, which has no invoice attachment
    // key.
    EXPECT_EQ(j->Q_NotaEntradaAnexos->FieldByName(S("ID_NOTA_ENTRADA_ANEXOS")).AsString(), QString());

    const QString privada = RetornaDiretorioPrivado();
    // `Locate` makes the row current before the cell click that opens it.
    for (const char *nome : {"../x.sh", "nota.pdf"}) {
        ASSERT_TRUE(j->Q_NotaEntradaAnexos->Locate(S("NOME_ARQUIVO"), Variant(S(nome))));
        j->DBGrid1CellClick(2);
    }
    EXPECT_EQ(mensagens, QStringList{S("O arquivo \"../x.sh\" não é um documento e não foi aberto.")});
    EXPECT_EQ(desktop, QStringList{S("xdg-open ") + privada + S("nota.pdf")});
    EXPECT_FALSE(QFile::exists(QDir(privada).absoluteFilePath(S("../x.sh"))));
    j->Free();
    // TearDown covers invoice 9401, the attachments of 5905 and the invoice key of 5909; what this
    // test added to 9111, 5909, 5910 and the settlement, and the key set on 5905, must be undone
    // here.
    testsupport::execAdmin(R"(
        DELETE FROM kavro_pec.acerto WHERE id_acerto = 88700;
        DELETE FROM kavro_mat.nota_entrada_anexos WHERE sequencial_nota_entrada = 9111;
        DELETE FROM kavro_fin.titulo_pagar_anexos WHERE id_titulo_pagar_anexos BETWEEN 88611 AND 88613;
        UPDATE kavro_fin.titulo_pagar SET sequencial_nota_entrada = NULL WHERE sequencial_titulo_pagar = 5905)");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
