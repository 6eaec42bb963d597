// The occurrences of a payable: the complement each type asks for (without
// database), and through the detail window the editor's save with its
// refusals, the type's permission, and the delete rules.
#include "payables/TituloPagarOcorrencia.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "payables/tests/DetalheTituloPagarTeste.h"
#include "testsupport/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into QString, so that the accented messages and column names below compare
// character for character.
QString S(const char *t) { return QString::fromUtf8(t); }

TEST(TituloPagarOcorrencia, ComplementoPorTipo)
{
    using Cor = ComplementoOcorrencia::Cor;
    // An absent optional and an empty text are different results here: QString() expects a mask
    // that is set but empty, while nada expects no mask or value at all.
    struct Caso {
        const char *nome;
        int temComplemento;
        const char *tipo, *campo;
        bool habilitado;
        Cor cor;
        std::optional<QString> mascara, valor;
    };
    const std::optional<QString> nada;
    // The title number passed in is NF-1 and the bank number B-77, so "C" with field U must offer
    // NF-1 and with R must offer B-77. The last row has type "D" but no complement, and the
    // missing complement has to win over the type.
    const Caso casos[] = {
        {"data", 1, "D", "", true, Cor::Janela, S("!99/99/0000;0;"), nada},
        {"texto do número", 1, "C", "U", true, Cor::Janela, QString(), S("NF-1")},
        {"texto do número do banco", 1, "C", "R", true, Cor::Janela, QString(), S("B-77")},
        {"texto fixo", 1, "C", "G", false, Cor::Botao, QString(), S(".")},
        {"texto livre", 1, "C", "", true, Cor::Janela, QString(), nada},
        {"valor fixo", 1, "V", "", false, Cor::Janela, nada, S(".")},
        {"outro tipo digitado", 1, "N", "A", true, Cor::Janela, nada, nada},
        {"sem complemento", 0, "D", "", false, Cor::Menu, nada, S(".")},
    };
    for (const Caso &c : casos) {
        TipoOcorrencia t;
        t.Existe = true;
        t.TemComplemento = c.temComplemento;
        t.TipoComplemento = S(c.tipo);
        t.CampoModificacao = S(c.campo);
        const ComplementoOcorrencia r = ComplementoDoTipo(t, S("NF-1"), S("B-77"));
        EXPECT_EQ(r.Habilitado, c.habilitado) << c.nome;
        EXPECT_EQ(r.Fundo, c.cor) << c.nome;
        EXPECT_EQ(r.Mascara, c.mascara) << c.nome;
        EXPECT_EQ(r.Valor, c.valor) << c.nome;
    }
}

// Most of these tests work on title 5905 and read its history back from the database, so the
// checks cover what was stored and not what the window shows.
class TituloPagarOcorrenciaTest : public TituloPagarDetalheTest
{
protected:
    void TearDown() override
    {
        // The history of 5905 has to be empty for the next test, because ocorrencias() is compared
        // as one whole text. The permission rows and the right to delete are also put back here,
        // even when a test stopped halfway.
        testsupport::execAdmin("DELETE FROM kavro_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 5905");
        testsupport::execAdmin("DELETE FROM kavro_fin.ocorrencia_pagar_usuario WHERE usuario = 'ANA'");
        testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE username = 'ANA'");
        TituloPagarDetalheTest::TearDown();
    }

    TF_Titulo_Pagar_Detalhe_Ocorrencia *editor() const { return F_Titulo_Pagar_Detalhe_Ocorrencia; }

    // The editor driven as a user: the type typed and left, the complement
    // typed (none: left as the type offers it), then "&Grava"; a refused
    // save is cancelled.
    std::function<ModalResult(Form *)> digitaOcorrencia(const QString &tipo, const std::optional<QString> &complemento)
    {
        // The type and complement are captured by copy, so the handler may be kept and run after
        // this call has returned, as the test of a new title does.
        return [this, tipo, complemento](Form *w) {
            if (w != editor())
                return ModalResult::Cancel;
            // Leaving the type field depends on keyboard focus, which Qt gives only to widgets of
            // the active window.
            if (!editor()->isActiveWindow()) {
                editor()->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(editor()));
            }
            digita(editor()->DBEdit1, tipo, editor()->DBMemo1);
            // Without a value the field keeps what the type put there. With one, the proposal is
            // selected first so that the typed keys replace it instead of being added to it.
            if (complemento) {
                editor()->edtComplemento->setFocus();
                editor()->edtComplemento->selectAll();
                QTest::keyClicks(editor()->edtComplemento, *complemento);
            }
            // Read before the save, so that it tells how the type left the field and not what
            // saving or closing did to it.
            complementoHabilitado = editor()->edtComplemento->isEnabled();
            editor()->B_Grava->Click();
            // A window still visible after the save means a refusal. It must be closed here,
            // otherwise its modal loop would not end.
            if (editor()->isVisible())
                editor()->Cancela();
            return ModalResult::None;
        };
    }

    void adiciona(const QString &tipo, const std::optional<QString> &complemento)
    {
        // The click opens the editor modally from inside the detail window, and the handler given
        // as last argument answers that inner window.
        edita(5905, [&] { detalhe()->b_add_ocorrencia->Click(); }, digitaOcorrencia(tipo, complemento));
    }

    QString ocorrencias()
    {
        // Gives "type=complement" pairs in creation order, with the id deciding between equal
        // times, for example "6=25122026,11=.". Without rows the COALESCE gives an empty text,
        // which equals QString(). A row whose complement is null would not appear, since
        // string_agg skips nulls.
        return valor(S("SELECT COALESCE(string_agg(id_ocorrencia_pagar || '=' || complemento, ',' ORDER BY data_criacao,"
                       " id_historico_ocorrencia), '') FROM kavro_fin.historico_ocorrencia"
                       " WHERE sequencial_titulo_pagar = 5905"));
    }

    // Deletes the occurrence through the window, the question answered Yes.
    void exclui(double id)
    {
        // The Yes is queued before the window opens and cleared afterwards, so an answer left over
        // when a deletion is refused early cannot answer a later question.
        perguntas = {ModalResult::Yes};
        edita(5905, [&] {
            // An ASSERT inside a lambda leaves only the lambda. When the row is not found the
            // click is skipped, but the test itself goes on to its next check.
            ASSERT_TRUE(detalhe()->Q_HistoricoOcorrencia->Locate(S("ID_HISTORICO_OCORRENCIA"), Variant(id)));
            detalhe()->b_del_ocorrencia->Click();
        });
        perguntas.clear();
    }

    bool complementoHabilitado = true;
};

TEST_F(TituloPagarOcorrenciaTest, ComplementoGravadoComoOTipoPede)
{
    // Three ways to a complement: typed by the user (6), fixed and disabled (11), and proposed by
    // the type and left as it is (7). The typed digits are stored as they are, without separators.
    adiciona(S("6"), S("25122026"));
    EXPECT_TRUE(complementoHabilitado);
    novaLista();
    adiciona(S("11"), std::nullopt);
    EXPECT_FALSE(complementoHabilitado);
    novaLista();
    adiciona(S("7"), std::nullopt);
    EXPECT_EQ(ocorrencias(), S("6=25122026,11=.,7=PREV-01/27"));
    // The stored day is compared with a literal, so this check holds only while the program's
    // current day in the test is 17 December 2026.
    EXPECT_EQ(valor(S("SELECT usuario || ' ' || data::date FROM kavro_fin.historico_ocorrencia"
                      " WHERE sequencial_titulo_pagar = 5905 AND id_ocorrencia_pagar = 6")),
              S("ANA 2026-12-17"));

    // An empty complement is refused and nothing is stored.
    mensagens.clear();
    novaLista();
    adiciona(S("4"), std::nullopt);
    EXPECT_EQ(mensagens, QStringList{S("Por Favor informe o Complemento!")});
    EXPECT_EQ(ocorrencias(), S("6=25122026,11=.,7=PREV-01/27"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(TituloPagarOcorrenciaTest, TipoSemPermissaoNaoEOferecidoNemGravado)
{
    // The 0 takes type 10 away from ANA. The two halves of the rule follow: the type search does
    // not offer it, and typing its code by hand is refused at the save.
    testsupport::execAdmin("INSERT INTO kavro_fin.ocorrencia_pagar_usuario VALUES (10, 'ANA', 0)");
    // Runs the editor's own search statement as a subquery, with its parameter replaced by a
    // literal that matches everything. The column alias needs quotes because of its capital and
    // its accent.
    const QString oferecidos =
        valor(S("SELECT string_agg(\"Código\"::text, ',' ORDER BY \"Código\") FROM (") +
              S(TituloPagarOcorrenciaSQL::PesquisaTipo).replace(S(":wordsearch"), S("'%'")) + S(") t"));
    // The list is split so that 10 is compared as a whole code and not as part of a longer one.
    // Finding 11 next shows that 10 is missing for lack of permission and not because the list is
    // empty.
    EXPECT_FALSE(oferecidos.split(u',').contains(S("10"))) << oferecidos.toStdString();
    EXPECT_TRUE(oferecidos.split(u',').contains(S("11"))) << oferecidos.toStdString();

    const QString permissao = S("Operação não permitida! Usuário: \"ANA\", não tem permissão na oocorrencia a pagar: "
                                "\"Título conferido\".  Por favor, verifique!");
    adiciona(S("10"), std::nullopt);
    EXPECT_EQ(mensagens.value(0), permissao);
    EXPECT_EQ(ocorrencias(), QString());

    // Stored before the user lost the type: not deleted either.
    testsupport::execAdmin("INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar,"
                           " sequencial_titulo_pagar, data, usuario, complemento, data_criacao) VALUES"
                           " (88101, 10, 5905, '2026-12-15', 'ANA', '.', '2026-12-15 09:00:00')");
    mensagens.clear();
    novaLista();
    exclui(88101);
    // The whole list is compared: the refusal is the only message, so the confirmation question
    // was not reached although a Yes was waiting.
    EXPECT_EQ(mensagens, QStringList{S("Operação não permitida! Usuário: \"ANA\", não tem permissão na Ocorrência à pagar."
                                       "  Por favor, verifique!")});
    EXPECT_EQ(ocorrencias(), S("10=."));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(TituloPagarOcorrenciaTest, RegrasDeExclusao)
{
    // Each row falls under a different rule: 88201 has a newer title-changing occurrence after it,
    // 88202 is that newer one, 88203 gets a logistics link below, and 88204 came from a fixed due
    // day.
    testsupport::execAdmin(
        "INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,"
        " data, usuario, complemento, observacao, data_criacao, sequencial_nota_entrada, origem) VALUES"
        " (88201, 6, 5905, '2026-12-10', 'ANA', '20012027', NULL, '2026-12-10 09:00:00', NULL, NULL),"
        " (88202, 7, 5905, '2026-12-11', 'ANA', 'PREV-01/27', NULL, '2026-12-11 09:00:00', NULL, NULL),"
        " (88203, 11, 5905, '2026-12-12', 'ANA', '.', 'Ligação', '2026-12-12 09:00:00', NULL, NULL),"
        " (88204, 2, 5905, '2026-12-13', 'ANA', '15', '(CVF) dia fixo 15', '2026-12-13 09:00:00', 1, 'A')");
    testsupport::execAdmin("INSERT INTO kavro_fin.ocorrencia_logistica VALUES (771, 88203)");
    const QString todas = S("6=20012027,7=PREV-01/27,11=.,2=15");

    // Without the right to delete occurrences nothing is deleted.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_ocorrencia = 0 WHERE username = 'ANA'");
    // 88202 is used because it can be deleted once the right is back, as the end of this test
    // shows, so only the missing right can explain the refusal.
    exclui(88202);
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_ocorrencia = 1 WHERE username = 'ANA'");
    EXPECT_EQ(mensagens, QStringList{S("Usuário não possui permissão para excluir a Ocorrência !")});

    struct Caso {
        double id;
        const char *mensagem;
    };
    const Caso recusas[] = {
        {88201, "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
                "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser "
                "excluída."},
        {88203, "Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (771). Por favor, efetue a "
                "exclusão pela tela de Ocorrência de Logística."},
        {88204, "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias "
                "Fixo. Por favor verifique."},
    };
    for (const Caso &c : recusas) {
        mensagens.clear();
        novaLista();
        exclui(c.id);
        // Only the last message is compared, since the question may come before the refusal. On an
        // empty list value() gives an empty text, so a missing message fails the check instead of
        // reading out of range.
        EXPECT_EQ(mensagens.value(mensagens.size() - 1), S(c.mensagem)) << c.id;
        EXPECT_EQ(ocorrencias(), todas) << c.id;
    }

    // Newest first: the newer one goes, then the older one may go.
    for (double id : {88202.0, 88201.0}) {
        mensagens.clear();
        novaLista();
        exclui(id);
        // 88202 goes although 88203 and 88204 were created later, so the order rule does not count
        // those two. Once it is gone, 88201 is the newest of its kind and may follow.
        EXPECT_EQ(mensagens, QStringList{S("Deseja excluir registro?")}) << id;
    }
    EXPECT_EQ(ocorrencias(), S("11=.,2=15"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// For the returns wizard a deletion asks nothing and reaches the database.
TEST_F(TituloPagarOcorrenciaTest, ExclusaoNoModoDevolucaoChegaAoBanco)
{
    testsupport::execAdmin(
        "INSERT INTO kavro_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,"
        " data, usuario, complemento, observacao, data_criacao) VALUES"
        " (88211, 11, 5905, '2026-12-12', 'ANA', '.', 'Ligação', '2026-12-12 09:00:00')");
    novaLista();
    // The mode is a flag on the list object and has to be set before the title is opened. No
    // answer is queued in this test, as no question is expected.
    lista->utiliza_devolucao = 1;
    mensagens.clear();
    edita(5905, [&] {
        ASSERT_TRUE(detalhe()->Q_HistoricoOcorrencia->Locate(S("ID_HISTORICO_OCORRENCIA"), Variant(88211)));
        detalhe()->b_del_ocorrencia->Click();
    });
    EXPECT_FALSE(mensagens.contains(S("Deseja excluir registro?"))) << mensagens.join(u'\n').toStdString();
    // Read from the table itself, so a row removed only from the window's dataset would still be
    // found here.
    EXPECT_EQ(ocorrencias(), QString());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Adding an occurrence to a title still being inserted saves the title first.
TEST_F(TituloPagarOcorrenciaTest, NovoTituloGravadoAntesDaOcorrencia)
{
    abre(-1);
    q().Insert();
    campo("CODIGO_FORNECEDOR").SetAsInteger(10);
    campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString(S("Distribuidora Aurora Ltda"));
    campo("NUMERO_TITULO").SetAsString(S("T-OCOR-1"));
    campo("DATA_VENCIMENTO").SetAsDateTime(DateTime::today() + 10);
    campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::today() + 10);
    campo("VALOR").SetAsString(S("100"));
    const auto filha = digitaOcorrencia(S("11"), std::nullopt);
    // Both windows come through this one handler. The click made for the detail window opens the
    // editor, which calls the handler again and is passed on to filha.
    janela = [&](Form *w) {
        if (w != detalhe())
            return filha(w);
        detalhe()->b_add_ocorrencia->Click();
        // The detail window is cancelled and never saved by its own button, so the title counted
        // below can only have been stored by adding the occurrence.
        detalhe()->Cancela();
        return ModalResult::Cancel;
    };
    detalhe()->ShowModal();
    EXPECT_EQ(valor(S("SELECT COUNT(*) FROM kavro_fin.titulo_pagar t JOIN kavro_fin.historico_ocorrencia h"
                      " ON h.sequencial_titulo_pagar = t.sequencial_titulo_pagar WHERE t.numero_titulo = 'T-OCOR-1'")),
              S("1"));
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE numero_titulo = 'T-OCOR-1'");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// An occurrence added to an endorsed title leaves its locked fields locked
// (the title re-read and put back into editing does not unlock its origin);
// a click on the observation shows it in the viewer.
TEST_F(TituloPagarOcorrenciaTest, TituloVistadoContinuaTravadoEObservacaoNoVisor)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 1");
    // Both start as true, so the checks for false also prove that the code inside the window ran.
    // Within this test valor and digita hide the helpers of the same names.
    bool origem = true, valor = true;
    QString observacao;
    const auto digita = digitaOcorrencia(S("11"), std::nullopt);
    edita(5901, [&] {
        detalhe()->b_add_ocorrencia->Click();
        // Read after the editor has closed but with the detail window still open, which is when
        // the title has been read again and put back into editing.
        origem = detalhe()->GrupoLigado(GrupoControle::Origem);
        valor = detalhe()->GrupoLigado(GrupoControle::Valor);
        ASSERT_TRUE(detalhe()->Q_HistoricoOcorrencia->Locate(S("ID_HISTORICO_OCORRENCIA"), Variant(5951)));
        detalhe()->DBGrid4CellClick(4);
    }, [&](Form *w) {
        if (auto *visor = dynamic_cast<TF_Titulo_Pagar_Ocorrencia *>(w)) {
            observacao = visor->mObservacao->Text();
            return ModalResult::OK;
        }
        return digita(w);
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 0");
    // TearDown clears only the history of 5905, so the occurrence added to 5901 is removed here.
    // 5951 stays because it belongs to the stored test data.
    testsupport::execAdmin("DELETE FROM kavro_fin.historico_ocorrencia WHERE sequencial_titulo_pagar = 5901"
                           " AND id_historico_ocorrencia <> 5951");
    EXPECT_FALSE(origem);
    EXPECT_FALSE(valor);
    EXPECT_EQ(observacao, S("Fornecedor confirmou a entrega das embalagens."));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
