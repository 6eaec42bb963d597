// The receivable detail window's tabs and approval hand-off: which
// instruction lines may be changed or deleted and by whom, the order
// title-changing instructions are undone in, the re-read of a title an
// instruction changed, observation lines and comments, the boleto buttons,
// the approval states and the single-title report stored as the approval
// attachment.
#include "receivables/TituloReceberAbasRegras.h"
#include "receivables/TituloReceberRelatorio.h"
#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "receivables/tests/ListaTituloReceberTest.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"

#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace TituloReceberAbas;
using testsupport::execAdmin;

// Expected texts hold accented Portuguese, so literals are read as UTF-8. Comparing such a literal
// through a Latin-1 conversion would never match the window's text.
QString S(const char *t) { return QString::fromUtf8(t); }

// --- Rules without the window --------------------------------------------------------------

TEST(TituloReceberAbasRegras, WhichInstructionLinesMayBeDeletedOrChanged)
{
    // The flags of a row say, in order: there is a line, it went out in a remittance, a bank
    // return confirmed it, its kind needs approval; then comes its approval state. The first row
    // has no line, and nothing is allowed. Remittance and return block deleting but not changing.
    const struct {
        LinhaInstrucao linha;
        bool exclui, modificaSemAprovacao, modificaComAprovacao;
    } casos[] = {
        {{false, false, false, false, {}}, false, false, false},
        {{true, false, false, false, S("N")}, true, true, true},
        {{true, true, false, false, S("N")}, false, true, true},   // went out in a remittance
        {{true, false, true, false, S("N")}, false, true, true},   // confirmed by a bank return
        {{true, false, false, true, S("A")}, true, true, false},   // approved line of a kind that needs approval
        {{true, false, false, true, S("N")}, true, true, true},
        {{true, false, false, false, S("A")}, true, true, true},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(PodeExcluirInstrucao(c.linha), c.exclui);
        // The second argument is the payment approval setting. It matters in one row only: a kind
        // that needs approval and is already approved ("A") may be changed with 0 but not with 1.
        // The last two rows show that either condition alone does not lock the line.
        EXPECT_EQ(PodeModificarInstrucao(c.linha, 0), c.modificaSemAprovacao);
        EXPECT_EQ(PodeModificarInstrucao(c.linha, 1), c.modificaComAprovacao);
    }
}

TEST(TituloReceberAbasRegras, ApprovalHandOffStates)
{
    // Shown only for a manual title of a company that requires it, under "Diversos".
    EXPECT_TRUE(MostraAprovacao(1, 1, 0));
    // Each of these three calls changes one argument of the accepted case above, so any single
    // condition is enough to hide the approval controls.
    EXPECT_FALSE(MostraAprovacao(0, 1, 0));
    EXPECT_FALSE(MostraAprovacao(1, 0, 0));
    EXPECT_FALSE(MostraAprovacao(1, 1, 1));

    // An empty state behaves like "P", so a title without a stored state can be sent. "N" is
    // refused while a decision is pending, and a settled title is refused even in state "P". A
    // refused row has no question to check, hence the null pergunta.
    const struct {
        const char *situacao;
        bool baixado;
        AcaoAprovacao acao;
        const char *recusa;   // nullptr: allowed
        const char *pergunta;
        const char *rotulo;
        QColor fundo;
    } estados[] = {
        {"", false, AcaoAprovacao::Enviar, nullptr, "Deseja Enviar para Aprovação o Título à Receber?", "Aprovação",
         QColor(43, 120, 228)},
        {"P", false, AcaoAprovacao::Enviar, nullptr, "Deseja Enviar para Aprovação o Título à Receber?", "Aprovação",
         QColor(43, 120, 228)},
        {"N", false, AcaoAprovacao::Retornar,
         "Existem Solicitações Pendentes de Aprovação para este Título! Aguarde passar pelo processo de Aprovação para "
         "Reabrir e realizar novas alterações!.",
         nullptr, "Aprovação", QColor(Qt::yellow)},
        {"A", false, AcaoAprovacao::Retornar, nullptr, "Título a Receber já Aprovado! Deseja Deseja remover a aprovação?",
         "Aprovação", QColor(0, 158, 15)},
        {"R", false, AcaoAprovacao::Retornar, nullptr, "Deseja Retornar para Edição o Título à Receber?", "Reprovação",
         QColor(Qt::red)},
        {"P", true, AcaoAprovacao::Enviar, "Operação não permitida! O Título já foi baixado.", nullptr, "Aprovação",
         QColor(43, 120, 228)},
    };
    for (const auto &e : estados) {
        SCOPED_TRACE(e.situacao);
        EXPECT_EQ(AcaoDoEstado(S(e.situacao)), e.acao);
        const auto r = ChecaEnvioAprovacao(e.baixado, S(e.situacao));
        // An absent result means the action is allowed and is compared as an empty text. Qt treats
        // a null and an empty QString as equal, so allowed rows match QString().
        EXPECT_EQ(r ? r->Mensagem : QString(), e.recusa ? S(e.recusa) : QString());
        if (e.pergunta) {
            EXPECT_EQ(PerguntaAprovacao(e.acao, S(e.situacao)), S(e.pergunta));
        }
        EXPECT_EQ(CoresDaSituacao(S(e.situacao)).Rotulo, S(e.rotulo));
        EXPECT_EQ(CoresDaSituacao(S(e.situacao)).Fundo, e.fundo);
    }
    // The two actions lead into each other: sending gives "N" and returning gives "P", from which
    // the title can be sent again. Neither one sets "A" or "R".
    EXPECT_EQ(SituacaoDepois(AcaoAprovacao::Enviar), S("N"));
    EXPECT_EQ(SituacaoDepois(AcaoAprovacao::Retornar), S("P"));
    EXPECT_EQ(LegendaBotaoAprovacao(AcaoAprovacao::Retornar), S("Retornar Edição"));
    EXPECT_EQ(DicaBotaoAprovacao(AcaoAprovacao::Retornar), S("Retornar Enviar Título Edição"));
}

TEST(TituloReceberAbasRegras, BoletoButtonsBySpeciesTypeAndOrigin)
{
    // Three separate grounds turn the buttons on: no invoice together with method A, species type
    // "CO", or origin "F". Rows two and three each take away one half of the first ground. In the
    // last row the first flag is off, and the buttons stay off although there is no invoice and
    // the method is A.
    const struct {
        TituloBoleto titulo;
        bool liga;
    } casos[] = {
        {{true, false, S("METODO_A"), S("CA"), S("D")}, true},  // no invoice, invoicing method A
        {{true, true, S("METODO_A"), S("CA"), S("D")}, false},  // with an invoice
        {{true, false, S("METODO_B"), S("CA"), S("D")}, false},
        {{true, false, S("METODO_B"), S("CO"), S("D")}, true},  // a collection species
        {{true, true, S("METODO_B"), S("CA"), S("F")}, true},   // an invoice's title
        {{false, false, S("METODO_A"), QString(), S("D")}, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(BotoesBoletoHabilitados(c.titulo), c.liga) << c.titulo.TipoEspecie.toStdString() << " "
                                                            << c.titulo.Origem.toStdString();
}

TEST(TituloReceberAbasRegras, CurrencyPanelsOfTheReceiptsHistory)
{
    // One configured foreign currency flag fills both foreign symbols, US$ and €, while r1 and r2
    // are the symbols of what was actually received. This lets a case set configuration and
    // receipts apart from each other.
    const auto moedas = [](int conta, bool e1, const char *r1, const char *r2, bool estrangeiro) {
        MoedasRecebimento m;
        m.Existe = true;
        m.ContaMoedaInternacional = conta;
        m.TemMoedaEstrangeira1 = e1;
        m.CifraNacional = S("R$");
        m.CifraEstrangeira1 = e1 ? S("US$") : QString();
        m.CifraEstrangeira2 = e1 ? S("€") : QString();
        m.CifraRecebida1 = S(r1);
        m.CifraRecebida2 = S(r2);
        m.MoedaTituloEstrangeira = estrangeiro;
        m.CifraTitulo = estrangeiro ? S("US$") : S("R$");
        return m;
    };
    // With the setting at 0 the configured currencies give the captions until something is
    // received abroad; received symbols then take their place, as in the last row, where £ and US$
    // replace US$ and €. With the setting at 1 only receipts count: the third case is configured
    // but shows nothing, and the fourth shows US$ with nothing configured.
    const struct {
        const char *caso;
        MoedasRecebimento moedas;
        bool estrangeiro;
        const char *liquidado1, *liquidado2; // "" hidden
    } casos[] = {
        {"no foreign currency anywhere", moedas(0, false, "", "", false), false, "", ""},
        {"configured, nothing received abroad", moedas(0, true, "", "", true), true, "Liquidado (US$) ", "Liquidado (€) "},
        {"counted by receipt, none", moedas(1, true, "", "", false), false, "", ""},
        {"counted by receipt, one", moedas(1, false, "US$", "", false), false, "Liquidado (US$) ", ""},
        {"configured, received in two", moedas(0, true, "£", "US$", true), true, "Liquidado (£) ", "Liquidado (US$) "},
    };
    for (const auto &c : casos) {
        const PaineisMoeda p = PaineisDoHistorico(c.moedas);
        EXPECT_EQ(p.LegendaNacional, S("Moeda Nacional (R$) ")) << c.caso;
        EXPECT_EQ(p.MostraEstrangeiro, c.estrangeiro) << c.caso;
        // A hidden row is compared as an empty text, so whatever caption it may still carry does
        // not matter.
        EXPECT_EQ(p.MostraLiquidado1 ? p.LegendaLiquidado1 : QString(), S(c.liquidado1)) << c.caso;
        EXPECT_EQ(p.MostraLiquidado2 ? p.LegendaLiquidado2 : QString(), S(c.liquidado2)) << c.caso;
    }
    // Without the configuration's row: the design captions, no foreign rows.
    const PaineisMoeda nada = PaineisDoHistorico(MoedasRecebimento{});
    EXPECT_EQ(nada.LegendaNacional, S("Moeda Nacional"));
    EXPECT_FALSE(nada.MostraLiquidado1 || nada.MostraLiquidado2 || nada.MostraEstrangeiro);
}

// --- With the database --------------------------------------------------------------------

class TituloReceberAbasTest : public TituloReceberDetalheTest
{
protected:
    // Puts the shared demo title 6451 and the settings back for the tests that follow. It runs
    // even when an ASSERT has left a test early and skipped the clean-up at its end. Comments,
    // observations and attachments are deleted by title, because the window gives those rows keys
    // the tests do not know; instruction lines inserted here must keep to 635000–635999.
    void TearDown() override
    {
        execAdmin("DELETE FROM kavro_fin.instrucao_titulo WHERE id_instrucao_titulo BETWEEN 635000 AND 635999");
        execAdmin("DELETE FROM kavro_fin.comentario_titulo_receber WHERE sequencial_titulo_receber = 6451");
        execAdmin("DELETE FROM kavro_fin.titulo_receber_observacao WHERE sequencial_titulo_receber = 6451");
        execAdmin("DELETE FROM kavro_fin.titulo_receber_anexo WHERE sequencial_titulo_receber = 6451");
        execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_instrucoes = 1 WHERE username = 'ANA'");
        execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 0");
        execAdmin("UPDATE kavro_fin.parametros SET obrig_aprov_receber_manuais = 0 WHERE codigo_empresa = 1");
        execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'P', observacao = NULL,"
                  " data_vencimento = DATE '2027-01-15' WHERE sequencial_titulo_receber = 6451");
        TituloReceberDetalheTest::TearDown();
    }

    // An instruction line of title 6451.
    void linha(int id, int tipo, const char *criacao, const char *extra = "")
    {
        // The line starts plain: not approved, in no remittance and in no return. %3 appears twice
        // and arg() fills both places, so the line's date and creation time are the same. A test
        // passes `extra` as the SET list of a second statement to make the line differ in just one
        // respect.
        execAdmin(QStringLiteral("INSERT INTO kavro_fin.instrucao_titulo (id_instrucao_titulo, sequencial_titulo_receber,"
                                 " codigo_instrucao_cobranca, data, data_criacao, usuario_criacao, situacao_aprovacao,"
                                 " sequencial_remessa, sequencial_retorno) VALUES (%1, 6451, %2, TIMESTAMP '%3',"
                                 " TIMESTAMP '%3', 'ANA', 'N', NULL, NULL)")
                      .arg(id)
                      .arg(tipo)
                      .arg(S(criacao))
                      .toStdString());
        if (*extra)
            execAdmin(QStringLiteral("UPDATE kavro_fin.instrucao_titulo SET %1 WHERE id_instrucao_titulo = %2")
                          .arg(S(extra))
                          .arg(id)
                          .toStdString());
    }

    // Moves the instruction tab to a line.
    void vaiPara(int id)
    {
        // Record numbers start at 1. Each step moves the window's own dataset, so the buttons
        // follow as they would for a user. If the line is missing the failure is recorded, but the
        // test goes on from the last line.
        Query &l = *detalhe->Q_Instrucao;
        for (int i = 1; i <= l.RecordCount(); ++i) {
            l.SetRecNo(i);
            if (l.FieldByName(S("SEQUENCIAL_INSTRUCAO_RECEBER")).AsInteger() == id)
                return;
        }
        ADD_FAILURE() << "line " << id << " not listed";
    }

    // Gives 1 while the line is stored and 0 once it is deleted, whatever the grid shows.
    int linhas(int id) { return valor(QStringLiteral("SELECT COUNT(*) FROM kavro_fin.instrucao_titulo WHERE id_instrucao_titulo = %1").arg(id)).toInt(); }
};

TEST_F(TituloReceberAbasTest, InstructionButtonsFollowTheRemittanceReturnAndApproval)
{
    // Four lines of one title: a plain one, one sent in a remittance, one confirmed by a return,
    // and an approved one of type 6. Each departs from the plain line in what should switch its
    // buttons.
    linha(635001, 1, "2026-12-10 08:00:00");
    linha(635002, 1, "2026-12-10 09:00:00", "sequencial_remessa = 6311");
    linha(635003, 1, "2026-12-10 10:00:00", "sequencial_retorno = 6312");
    linha(635004, 6, "2026-12-10 11:00:00", "situacao_aprovacao = 'A'");
    // The approver and the time come from the approval table, found through
    // sequencial_instrucao_receber. The row also has to name a payable title, and any existing one
    // will do, hence the MIN.
    execAdmin("INSERT INTO kavro_fin.titulo_pagar_aprovacao (id_titulo_pagar_aprovacao, sequencial_titulo_pagar, tipo,"
              " usuario, data, sequencial_instrucao_receber) SELECT 635004, MIN(sequencial_titulo_pagar), 'A', 'DIEGO',"
              " TIMESTAMP '2026-12-11 09:30:00', 635004 FROM kavro_fin.titulo_pagar");
    execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 1");
    struct Estado {
        bool exclui, menuExclui, modifica;
    };
    // States are copied while the window is open and checked afterwards, because mostra() cancels
    // the title and closes the window when the lambda ends.
    std::map<int, Estado> vistos;
    QString remessa, aprovador;
    mostra(6451, [&] {
        for (int id : {635001, 635002, 635003, 635004}) {
            vaiPara(id);
            vistos[id] = {detalhe->b_del_instrucao->isEnabled(), detalhe->ExcluiInstrucao1->Enabled(),
                          detalhe->b_mod_Instrucao->isEnabled()};
        }
        vaiPara(635002);
        remessa = detalhe->Q_Instrucao->FieldByName(S("NUMERO_REMESSA")).AsString();
        vaiPara(635004);
        aprovador = detalhe->Q_Instrucao->FieldByName(S("USUARIO_APROVACAO")).AsString() + S(" ") +
                    detalhe->Q_Instrucao->FieldByName(S("DATA_APROVACAO")).AsString();
    });
    EXPECT_TRUE(vistos[635001].exclui && vistos[635001].menuExclui && vistos[635001].modifica);
    EXPECT_FALSE(vistos[635002].exclui || vistos[635002].menuExclui) << "sent in a remittance";
    EXPECT_FALSE(vistos[635003].exclui) << "confirmed by a bank return";
    EXPECT_TRUE(vistos[635004].exclui);
    EXPECT_FALSE(vistos[635004].modifica) << "approved, of a kind that needs approval";
    // The line stores the remittance's key, 6311, but the grid shows the number of that
    // remittance, 87.
    EXPECT_EQ(remessa, S("87"));
    EXPECT_EQ(aprovador, S("DIEGO 11/12/2026 09:30:00"));

    // Without the payment approval every line can be changed.
    execAdmin("UPDATE kavro.config_kavro SET aprovacao_pagamento = 0");
    bool modifica = false;
    mostra(6451, [&] {
        vaiPara(635004);
        modifica = detalhe->b_mod_Instrucao->isEnabled();
    });
    EXPECT_TRUE(modifica);
    // TearDown does not cover the approval table, so its row is deleted here.
    execAdmin("DELETE FROM kavro_fin.titulo_pagar_aprovacao WHERE id_titulo_pagar_aprovacao = 635004");
}

TEST_F(TituloReceberAbasTest, DeletingNeedsTheRightBeforeAnyQuestionAndUndoesTitleChangesLastFirst)
{
    // Two lines of type 3, which changes the title, stand a day apart, so their order of creation
    // is clear. The third is of type 1 but carries an occurrence number, which marks it as made by
    // a financial return.
    linha(635011, 3, "2026-12-10 08:00:00");
    linha(635012, 3, "2026-12-11 08:00:00");
    linha(635013, 1, "2026-12-12 08:00:00", "id_boletim_ocorrencia_dev = 77");
    QStringList vistas;
    // Each call opens the window afresh, so it sees the lines and the right as stored at that
    // moment. Texts shown along the way are kept in vistas in order, which is how the tests can
    // tell whether a refusal came before or after the question.
    const auto exclui = [&](int id) {
        vistas.clear();
        mostra(6451, [&] {
            ScopedModalHook sim([&](ModalRequest &r) {
                vistas << r.text;
                return r.kind == ModalRequest::Kind::Message && r.text == S("Deseja excluir registro?") ? ModalResult::Yes
                                                                                                      : ModalResult::OK;
            });
            vaiPara(id);
            // The handler is called directly, so the Abort it raises to stop quietly reaches the
            // test. It is swallowed here; the outcome is judged by the texts and by the stored
            // line.
            try {
                detalhe->b_del_instrucaoClick(detalhe->b_del_instrucao);
            } catch (const Abort &) {
            }
        });
    };
    // No right: the message comes before the question, nothing is deleted.
    execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_instrucoes = 0 WHERE username = 'ANA'");
    exclui(635012);
    // A single text means that the question was never asked. A user without the right should not
    // be led to confirm something that is then refused.
    EXPECT_EQ(vistas, QStringList{S("Usuário não possui permissão para excluir a Instrução !")});
    EXPECT_EQ(linhas(635012), 1);
    // A database user without an employee row counts as without the right.
    execAdmin("UPDATE kavro_rh.funcionario SET permite_excluir_instrucoes = 1, username = 'ANA-FORA' WHERE username = 'ANA'");
    exclui(635012);
    execAdmin("UPDATE kavro_rh.funcionario SET username = 'ANA' WHERE username = 'ANA-FORA'");
    EXPECT_EQ(vistas, QStringList{S("Usuário não possui permissão para excluir a Instrução !")});

    // Title-changing lines go last in, first out.
    exclui(635011);
    // 635011 is older than 635012, so it is refused while the newer one exists. Here the question
    // does come first and the refusal follows the Yes.
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas[0], S("Deseja excluir registro?"));
    EXPECT_TRUE(vistas[1].startsWith(S("Exclusão Não Permitida! As instruções que estão configuradas para atualizar")));
    EXPECT_EQ(linhas(635011), 1);
    exclui(635012);
    EXPECT_EQ(vistas, QStringList{S("Deseja excluir registro?")});
    EXPECT_EQ(linhas(635012), 0);
    // The same line that was refused above can go now, because 635012 no longer stands after it.
    exclui(635011);
    EXPECT_EQ(linhas(635011), 0);
    // A line made by a financial return is kept for its own window.
    exclui(635013);
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_TRUE(vistas[1].startsWith(S("Esta instrução foi gerada através da uma devolução financeira")));
    EXPECT_EQ(linhas(635013), 1);
}

TEST_F(TituloReceberAbasTest, ANewInstructionIsCheckedSavedAndTheTitleItChangedIsReadBack)
{
    // On the server, a due-date change moves the title's due date ten days on.
    execAdmin(R"(CREATE OR REPLACE FUNCTION kavro_fin.teste_prorroga_titulo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.codigo_instrucao_cobranca = 3 THEN
        UPDATE kavro_fin.titulo_receber SET data_vencimento = data_vencimento + 10
         WHERE sequencial_titulo_receber = NEW.sequencial_titulo_receber;
    END IF;
    RETURN NEW;
END $$)");
    // Stands for a server rule that changes the title behind the window when an instruction is
    // inserted. With it, 15/01/2027 becomes 25/01/2027, a date the window can only know by reading
    // the title again.
    execAdmin("CREATE TRIGGER teste_prorroga_titulo AFTER INSERT ON kavro_fin.instrucao_titulo"
              " FOR EACH ROW EXECUTE FUNCTION kavro_fin.teste_prorroga_titulo()");
    // Field code 'I' marks a kind that changes the collection species. It is needed for the
    // second, refused attempt.
    execAdmin("INSERT INTO kavro_fin.instrucao_cobranca (codigo_instrucao_cobranca, descricao, campo_modificacao,"
              " visivel_titulo_receber) VALUES (636, 'Troca de espécie de cobrança', 'I', 1) ON CONFLICT DO NOTHING");
    TF_Titulo_Receber_Novo_Detalhe_Instrucao *editor = nullptr;
    QStringList vistas;
    QString vencimento, usuario;
    bool pendente = true;
    mostra(6451, [&] {
        editor = detalhe->F_Instrucao;
        Query &l = *detalhe->Q_Instrucao;
        // Replaces the hook that mostra() set, since the next window to open is the instruction
        // editor. Other windows are cancelled.
        janela = [&](Form *f) {
            if (f != editor)
                return ModalResult::Cancel;
            const auto grava = [&](const Variant &codigo) {
                mensagens.clear();
                l.FieldByName(S("CODIGO_INSTRUCAO_COBRANCA")).SetValue(codigo);
                // Leaving the field runs the rules for the chosen kind. Without a code that step
                // is skipped, so that the missing code is caught by Grava() itself.
                if (!codigo.isNull())
                    editor->DBEdit1Exit(editor->DBEdit1);
                try {
                    editor->Grava();
                } catch (const Abort &) {
                }
                vistas << mensagens;
            };
            // Three attempts in one session of the editor: no code, the species change 636, then
            // the due-date change 3. The first two are each refused with a message and leave the
            // line open for correction; the third is saved without one. That is why two texts are
            // expected from three attempts.
            grava(Variant());
            grava(Variant(636));
            grava(Variant(3));
            return ModalResult::OK;
        };
        detalhe->b_add_instrucaoClick(detalhe->b_add_instrucao);
        // Has to be read before the lambda ends, as mostra() then cancels the title's changes.
        vencimento = q().FieldByName(S("DATA_VENCIMENTO")).AsString();
        // Checks that the new date came in as stored data. If it had been written as an edit, the
        // title would count as changed and leaving the window could ask to save it.
        pendente = VerificaRegistroAlterado(&q());
        l.Last();
        usuario = l.FieldByName(S("USERNAME")).AsString();
    });
    // Dropped before the ASSERT below; a failed ASSERT leaves the test at once, and the trigger
    // would then move due dates in later tests.
    execAdmin("DROP TRIGGER teste_prorroga_titulo ON kavro_fin.instrucao_titulo");
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(vistas[0], S("É necessário informar uma instrução de cobrança! Por Favor verifique! ."));
    EXPECT_TRUE(vistas[1].startsWith(S("ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser")));
    // The creating user and the time are filled in by saving, since the test sets only the kind.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber = 6451"
                    " AND codigo_instrucao_cobranca = 3 AND usuario_criacao = 'ANA' AND data_criacao IS NOT NULL"),
              S("1"));
    EXPECT_EQ(usuario, S("ANA"));
    // The window shows the server's due date, as stored, with nothing pending.
    EXPECT_EQ(vencimento, S("25/01/2027"));
    EXPECT_FALSE(pendente);
    execAdmin("DELETE FROM kavro_fin.instrucao_titulo WHERE sequencial_titulo_receber = 6451 AND codigo_instrucao_cobranca = 3");
}

TEST_F(TituloReceberAbasTest, ObservationLinesWithoutDayOrValueAreDroppedAndTheRestSavedWithTheTitle)
{
    // The observation tab is visible only with this setting, and the test checks that first.
    execAdmin("UPDATE kavro.config_kavro SET codigo_cooperativa = 1");
    mostra(6451, [&] {
        Query &o = *detalhe->Q_Observacao;
        EXPECT_TRUE(detalhe->PageControl1->isTabVisible(detalhe->PageControl1->indexOf(detalhe->TabSheet3)));
        detalhe->b_add_observacaoClick(detalhe->b_add_observacao);
        o.FieldByName(S("DIA")).SetAsString(S("15"));
        // The line has a day but no value, so posting it drops it. The note number is not what
        // decides: the second line differs by having a value too.
        o.Post();
        EXPECT_TRUE(o.IsEmpty()) << "a line without value";
        detalhe->b_add_observacaoClick(detalhe->b_add_observacao);
        o.FieldByName(S("DIA")).SetAsString(S("15"));
        o.FieldByName(S("N_NOTA")).SetAsString(S("4410"));
        o.FieldByName(S("VALOR")).SetAsFloat(120.5);
        o.Post();
        EXPECT_EQ(o.RecordCount(), 1);
        // Nothing reaches the table until the title is saved; posting the line only keeps it in
        // the window's dataset.
        detalhe->Grava();
    });
    execAdmin("UPDATE kavro.config_kavro SET codigo_cooperativa = 0");
    // Day, note and value are stored in observacao1, observacao2 and observacao4. The value 120.5
    // comes back with two decimals, as "120.50".
    EXPECT_EQ(valor("SELECT observacao1 || '/' || observacao2 || '/' || observacao4 FROM kavro_fin.titulo_receber_observacao"
                    " WHERE sequencial_titulo_receber = 6451"),
              S("15/4410/120.50"));
}

// "&Grava" writes the lines before the title on both paths, so a title the
// posting rules refuse (an inactive customer) keeps them, and a second save
// does not write them twice.
TEST_F(TituloReceberAbasTest, GravaWritesTheObservationLinesBeforeTheTitleInBothModes)
{
    execAdmin("UPDATE kavro.config_kavro SET codigo_cooperativa = 1");
    const struct {
        const char *nome;
        bool devolucao, recusada;
    } casos[] = {
        {"normal", false, false},
        {"returns", true, false},
        {"normal, title refused", false, true},
        {"returns, title refused", true, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TDevolucaoTituloReceber assistente;
        // titulo_devolucao chooses between the normal path of saving and the one for returns. The
        // window finds the assistant through the global pointer.
        assistente.titulo_devolucao = c.devolucao;
        AssistenteDevolucaoTituloReceber = &assistente;
        bool aberta = true;
        mensagens.clear();
        mostra(6451, [&] {
            Query &o = *detalhe->Q_Observacao;
            detalhe->b_add_observacaoClick(detalhe->b_add_observacao);
            o.FieldByName(S("DIA")).SetAsString(S("20"));
            o.FieldByName(S("N_NOTA")).SetAsString(S("4412"));
            o.FieldByName(S("VALOR")).SetAsFloat(75);
            // 6452 is the inactive customer, so the title's own posting is refused after the
            // observation lines have been written.
            if (c.recusada)
                q().FieldByName(S("CODIGO_CLIENTE")).SetAsInteger(6452);
            detalhe->B_Grava->Click();
            // Only a refused save is followed by a second click, because a successful one closes
            // the window. The second click is what could write the line twice.
            if (c.recusada)
                detalhe->B_Grava->Click();
            aberta = detalhe->isVisible();
        });
        // The assistant lives on this loop's stack, so the global must be cleared before the
        // iteration ends or it would point to a destroyed object.
        AssistenteDevolucaoTituloReceber = nullptr;
        EXPECT_EQ(aberta, c.recusada);
        // One message for each refused click, and none when the save succeeds.
        EXPECT_EQ(mensagens.size(), c.recusada ? 2 : 0) << mensagens.join(S("|")).toStdString();
        // All stored lines are joined by commas, so a duplicate would show as
        // "20/4412/75.00,20/4412/75.00" and not slip through.
        EXPECT_EQ(valor("SELECT string_agg(observacao1 || '/' || observacao2 || '/' || observacao4, ',')"
                        " FROM kavro_fin.titulo_receber_observacao WHERE sequencial_titulo_receber = 6451"),
                  S("20/4412/75.00"));
        // The four cases use the same title and the same line, so each has to start from an empty
        // table for the duplicate check to mean anything.
        execAdmin("DELETE FROM kavro_fin.titulo_receber_observacao WHERE sequencial_titulo_receber = 6451");
    }
    execAdmin("UPDATE kavro.config_kavro SET codigo_cooperativa = 0");
}

TEST_F(TituloReceberAbasTest, OnlyTheAuthorChangesACommentAndALongCommentStaysWhole)
{
    // 32 characters ten times over, well above the 200 the grid column shows. The trailing space
    // belongs to the text and must survive as well.
    const QString longo = QString(S("Cliente promete pagar na sexta. ")).repeated(10); // 320 characters
    execAdmin(QStringLiteral("INSERT INTO kavro_fin.comentario_titulo_receber (id_comentario_titulo_receber,"
                             " sequencial_titulo_receber, data_ocorrencia, comentario, usuario) VALUES"
                             " (635101, 6451, TIMESTAMP '2026-12-15 10:00:00', 'Ligar de novo', 'BRUNO'),"
                             " (635102, 6451, TIMESTAMP '2026-12-16 10:00:00', '%1', 'ANA')")
                  .arg(longo)
                  .toStdString());
    bool acompanhamentoAberto = false;
    QString textoNaJanela, grade;
    bool dataLigada = true;
    mostra(6451, [&] {
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet6);
        Query &c = *detalhe->Q_Comentario;
        ASSERT_EQ(c.RecordCount(), 2);
        janela = [&](Form *f) {
            if (f != detalhe->F_Acompanhamento)
                return ModalResult::Cancel;
            acompanhamentoAberto = true;
            textoNaJanela = detalhe->F_Acompanhamento->DBRichEdit1->toPlainText();
            // Read before the box is ticked. The comment has no next follow-up stored, so the date
            // must be disabled at first; ticking the box and running its handler comes before the
            // date is set.
            dataLigada = detalhe->F_Acompanhamento->DBEDATA_PROX_OCORRENCIA->isEnabled();
            detalhe->F_Acompanhamento->cbProximoAcompanhamento->SetChecked(true);
            detalhe->F_Acompanhamento->cbProximoAcompanhamentoClick(nullptr);
            c.FieldByName(S("DATA_PROX_OCORRENCIA")).SetAsDateTime(DateTime::fromDate(2026, 12, 22));
            detalhe->F_Acompanhamento->Grava();
            return ModalResult::OK;
        };
        // BRUNO's comment (the older one, second in the grid).
        c.Last();
        mensagens.clear();
        // The author check has to come before the window opens, so acompanhamentoAberto must still
        // be false after this call. The same flag turns true with ANA's comment below.
        detalhe->b_mod_comentarioClick(detalhe->b_mod_comentario);
        EXPECT_EQ(mensagens, QStringList{S("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!")});
        EXPECT_FALSE(acompanhamentoAberto);
        // ANA's own.
        c.First();
        // The grid has a shortened column of its own. The edit window and the save must work from
        // the full comment; otherwise correcting a follow-up date would cut the text to 200
        // characters.
        grade = c.FieldByName(S("COMENTARIO_GRADE")).AsString();
        detalhe->b_mod_comentarioClick(detalhe->b_mod_comentario);
        janela = nullptr;
    });
    EXPECT_TRUE(acompanhamentoAberto);
    EXPECT_FALSE(dataLigada) << "no next follow-up yet";
    EXPECT_EQ(textoNaJanela, longo);
    EXPECT_EQ(grade.size(), 200);
    // Saving the follow-up date wrote the comment back whole, all 320 characters.
    EXPECT_EQ(valor("SELECT comentario FROM kavro_fin.comentario_titulo_receber WHERE id_comentario_titulo_receber = 635102"),
              longo);
    EXPECT_EQ(valor("SELECT data_prox_ocorrencia FROM kavro_fin.comentario_titulo_receber"
                    " WHERE id_comentario_titulo_receber = 635102"),
              S("22/12/2026"));
}

TEST_F(TituloReceberAbasTest, CommentsAreDeletedAsTheSalesParametersAllow)
{
    execAdmin("INSERT INTO kavro_fin.comentario_titulo_receber (id_comentario_titulo_receber, sequencial_titulo_receber,"
              " data_ocorrencia, comentario, usuario) VALUES (635111, 6451, TIMESTAMP '2026-12-15 10:00:00', 'Outro', 'BRUNO')");
    // Returns the number of rows left: "1" when deleting was refused, "0" when it went through.
    // Yes is given to whatever is asked, so a refusal can only come from the rules and not from
    // the answer.
    const auto tenta = [&] {
        mensagens.clear();
        mostra(6451, [&] {
            ScopedModalHook sim([&](ModalRequest &r) {
                mensagens << r.text;
                return ModalResult::Yes;
            });
            // The comments are loaded explicitly, since the delete button works on the current one
            // and the tab is not opened here.
            detalhe->AbreComentarios();
            detalhe->b_del_comentarioClick(detalhe->b_del_comentario);
        });
        return valor("SELECT COUNT(*) FROM kavro_fin.comentario_titulo_receber WHERE id_comentario_titulo_receber = 635111");
    };
    // The comment is BRUNO's, so three things are needed and are added one at a time: deleting
    // allowed at all, deleting other users' comments allowed, and ANA listed as a collection user
    // of the company. Only with the third does the row go.
    execAdmin("UPDATE kavro_ven.parametros SET bo_permite_usuario_excluir = 1, bo_permite_outros_excluir = 0 WHERE codigo_empresa = 1");
    EXPECT_EQ(tenta(), S("1")) << "another user's comment";
    // Just the refusal and no question before it, as when deleting an instruction.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(S("Não foi possível excluir o comentário. Por favor, verifique os parametros de \"Crédito e Cobrança\"")));
    execAdmin("UPDATE kavro_ven.parametros SET bo_permite_outros_excluir = 1 WHERE codigo_empresa = 1");
    EXPECT_EQ(tenta(), S("1")) << "ANA is no collection user of the company";
    execAdmin("INSERT INTO kavro_ven.parametros_usuario_cobranca VALUES (1, 'ANA')");
    EXPECT_EQ(tenta(), S("0"));
    // These tables are not part of TearDown, so both the collection user and the parameters are
    // put back here.
    execAdmin("DELETE FROM kavro_ven.parametros_usuario_cobranca WHERE usuario = 'ANA'");
    execAdmin("UPDATE kavro_ven.parametros SET bo_permite_usuario_excluir = 0, bo_permite_outros_excluir = 0 WHERE codigo_empresa = 1");
}

TEST_F(TituloReceberAbasTest, ATitleReceivedInFullLosesTodaysQuotationOnlyWhenOpenedForChange)
{
    // 6455 is settled; its receipt makes the summary show something received.
    execAdmin("INSERT INTO kavro_fin.recebimento_titulo VALUES (635201, 6455, '2026-10-20', 750)");
    QString cotacao, cotacaoVendo;
    bool alterado = true;
    mostra(6455, [&] {
        ASSERT_EQ(q().FieldByName(S("VALOR_ABERTO")).AsCurrency(), Currency());
        // Viewing only: nothing changes.
        q().Cancel();
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet2);
        detalhe->PageControl1Change(detalhe->PageControl1);
        cotacaoVendo = q().FieldByName(S("COTACAO_HOJE")).AsString();
        // Changing tabs while viewing must not put the title into edit mode. Otherwise just
        // looking at a settled title would leave it changed.
        alterado = q().State() != DataSetState::Browse;
        // The same tab handler runs again, now in edit mode and on another tab, and this time it
        // sets today's quotation to 0. The pair shows that the mode of the dataset makes the
        // difference.
        q().Edit();
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet4);
        detalhe->PageControl1Change(detalhe->PageControl1);
        cotacao = q().FieldByName(S("COTACAO_HOJE")).AsString();
    });
    execAdmin("DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_recebimento_titulo = 635201");
    EXPECT_FALSE(alterado);
    EXPECT_NE(cotacaoVendo, S("0"));
    EXPECT_EQ(cotacao, S("0"));
}

TEST_F(TituloReceberAbasTest, TheBoletoTabEnablesItsButtonsByTheSpeciesTypeAndOrigin)
{
    // A species of a type other than "CO" would otherwise enable the buttons on its own. With that
    // ground out of the way, only the invoicing method changes between the two checks.
    execAdmin("UPDATE kavro_fin.titulo_receber SET id_especie_cobranca = (SELECT MIN(id_especie_cobranca)"
              " FROM kavro_fin.especie_cobranca WHERE tipo <> 'CO') WHERE sequencial_titulo_receber = 6451");
    execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = 'METODO_B'");
    const auto botoes = [&](double chave) {
        bool liga = false;
        mostra(chave, [&] {
            detalhe->PageControl1->SetActivePage(detalhe->TabBoleto);
            detalhe->PageControl1Change(detalhe->PageControl1);
            // One button is read for the whole group, as the same rule switches them.
            liga = detalhe->BotoesBoleto[2]->isEnabled();
        });
        return liga;
    };
    EXPECT_FALSE(botoes(6451));
    execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = 'METODO_A'");
    EXPECT_TRUE(botoes(6451)) << "no invoice and invoicing method A";
    // Both the method and the title's species are cleared again, because TearDown does not touch
    // these columns.
    execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = NULL");
    execAdmin("UPDATE kavro_fin.titulo_receber SET id_especie_cobranca = NULL WHERE sequencial_titulo_receber = 6451");
}

TEST_F(TituloReceberAbasTest, NegotiationShowsTheBorderoAndConversionsListTheirOriginsAndDestinations)
{
    // 6452 and 6453 were converted into 6451; later 6451 was converted into 6457.
    execAdmin("INSERT INTO kavro_fin.conversao_receber (sequencial_conversao, data, usuario) VALUES"
              " (635301, TIMESTAMP '2026-12-01 10:00:00', 'ANA'), (635302, TIMESTAMP '2026-12-02 10:00:00', 'ANA')");
    // The values are key, conversion, origin and destination. Title 6451 is the destination of the
    // first conversion and the origin of the second, so both grids have something to list.
    execAdmin("INSERT INTO kavro_fin.item_conversao_receber VALUES (635311, 635301, 6452, 6451), (635312, 635301, 6453, 6451),"
              " (635313, 635302, 6451, 6457)");
    execAdmin("UPDATE kavro_fin.titulo_receber SET retornado_carteira_cobranca = 1 WHERE sequencial_titulo_receber = 6451");
    QStringList origens, destinos;
    QString somaOrigens, banco, conta, bordero;
    bool porBanco = false, porFactoring = true, retornado = false, negociacao = false;
    mostra(6451, [&] {
        negociacao = detalhe->PageControl1->isTabVisible(detalhe->PageControl1->indexOf(detalhe->TabSheet4));
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet4);
        detalhe->PageControl1Change(detalhe->PageControl1);
        porBanco = detalhe->rbBanco->isChecked();
        porFactoring = detalhe->rbFactoring->isChecked();
        retornado = detalhe->cbRetornadoCarteira->Checked();
        Query &b = *detalhe->Q_Bordero;
        banco = b.FieldByName(S("NOME_BANCO")).AsString();
        conta = b.FieldByName(S("CONTA")).AsString();
        bordero = b.FieldByName(S("QTD_TITULOS")).AsString() + S(" ") + b.FieldByName(S("VALOR_LIQUIDO")).AsString();
        detalhe->PageControl1->SetActivePage(detalhe->TabConversao);
        detalhe->PageControl1Change(detalhe->PageControl1);
        // Both grids are read with one loop; the query decides which list receives the keys.
        for (Query *q : {detalhe->Q_Origem, detalhe->Q_Destino}) {
            QStringList &l = q == detalhe->Q_Origem ? origens : destinos;
            for (q->First(); !q->Eof(); q->Next())
                l << q->FieldByName(S("CHAVE")).AsString();
        }
        // The footer gives the sum as the user sees it, formatted by the grid, and so tests the
        // column's total as well as the rows.
        somaOrigens = detalhe->DBGrid_Origem->FooterText(detalhe->DBGrid_Origem->ColumnByField(S("VALOR")));
    });
    // Items go before the conversions they belong to, and all of it before the checks.
    execAdmin("DELETE FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao IN (635301, 635302)");
    execAdmin("DELETE FROM kavro_fin.conversao_receber WHERE sequencial_conversao IN (635301, 635302)");
    execAdmin("UPDATE kavro_fin.titulo_receber SET retornado_carteira_cobranca = NULL WHERE sequencial_titulo_receber = 6451");
    EXPECT_TRUE(negociacao);
    EXPECT_TRUE(porBanco);
    EXPECT_FALSE(porFactoring);
    EXPECT_TRUE(retornado);
    EXPECT_EQ(banco, S("237 - Banco Bradesco S.A."));
    EXPECT_EQ(conta, S("Agência: 3381 BRADESCO CENTRO"));
    EXPECT_EQ(bordero, S("1 1467,75"));
    // 6451 is among its own origins, because it is the origin of the later conversion 635302. The
    // footer adds all three: 1500.00 for 6451, 2300.00 for 6453 and 820.40 for 6452 make 4620.40.
    EXPECT_EQ(origens, (QStringList{S("6451"), S("6452"), S("6453")}));
    EXPECT_EQ(destinos, QStringList{S("6457")}) << "the destinations of the last conversion";
    EXPECT_EQ(somaOrigens, S("4.620,40"));
}

TEST_F(TituloReceberAbasTest, TheReceiptsHistoryListsEverySourceAndATitleWrittenOffWithoutReceipts)
{
    // One receipt from each source: bank, pre-dated cheque and invoice receipt still in the
    // workflow. The fourth row, in state 'A', is already decided and must not be listed, or the
    // same money could be shown twice.
    execAdmin("INSERT INTO kavro_fin.recebimento_titulo VALUES (635401, 6451, '2026-12-11', 100)");
    execAdmin("INSERT INTO kavro_fin.recebimento_titulo_cheque (id_recebimento_titulo_cheque, sequencial_titulo_receber,"
              " valor_bruto, valor_liquido, acrescimo1, desconto1, data) VALUES (635402, 6451, 200, 195, 5, 10, '2026-12-12')");
    execAdmin("INSERT INTO kavro_ger.recebimento_fatura_wf (id_recebimento_fatura_wf, sequencial_titulo_receber, situacao,"
              " data, valor_bruto, valor_liquido, observacao) VALUES (635403, 6451, 'P', '2026-12-13', 300, 300, 'Fatura 88'),"
              " (635404, 6451, 'A', '2026-12-14', 50, 50, 'Já decidida')");
    // Each row becomes one text with its columns split by "|", so a single comparison covers
    // order, amounts and which columns are empty.
    const auto historico = [&](double chave) {
        QStringList linhas;
        mostra(chave, [&] {
            Query &h = *detalhe->Q_Historico;
            for (h.First(); !h.Eof(); h.Next())
                linhas << QStringList{h.FieldByName(S("ESPECIE")).AsString(), h.FieldByName(S("SITUACAO")).AsString(),
                                      h.FieldByName(S("VALOR")).AsString(), h.FieldByName(S("ACRESCIMOS")).AsString(),
                                      h.FieldByName(S("DESCONTOS")).AsString(), h.FieldByName(S("VALOR_LIQUIDO")).AsString(),
                                      h.FieldByName(S("DOCUMENTO")).AsString()}
                              .join(S("|"));
        });
        return linhas;
    };
    // Kept in a variable so that the receipts can be deleted before anything is compared.
    const QStringList de6451 = historico(6451);
    execAdmin("DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_recebimento_titulo = 635401");
    execAdmin("DELETE FROM kavro_fin.recebimento_titulo_cheque WHERE id_recebimento_titulo_cheque = 635402");
    execAdmin("DELETE FROM kavro_ger.recebimento_fatura_wf WHERE sequencial_titulo_receber = 6451");
    // In the cheque row the parts add up: 200 + 5 - 10 = 195. Only the workflow row is shown as
    // waiting; the bank and cheque rows are final. The bank receipt was inserted with its net
    // amount alone, and its gross value shows the same 100.
    EXPECT_EQ(de6451, (QStringList{S("|Aprovação|100|0|0|100|0"), S("PRE|Aprovação|200|5|10|195|"),
                                   S("FAT|Aguardando Aprovação|300|0|0|300|RC-6451")}));
    // 6453 was written off without a receipt row: the title itself.
    EXPECT_EQ(historico(6453), QStringList{S("BAI|Aprovação|2300|0|0|2300|")});
}

TEST_F(TituloReceberAbasTest, SerasaListsTheTitlesOfTheNoticeAndItsBoleto)
{
    execAdmin("INSERT INTO kavro_fin.serasa_pefin VALUES (635501, 12, NULL, NULL)");
    execAdmin("INSERT INTO kavro_fin.serasa_pefin_item (id_serasa_pefin_item, id_serasa_pefin, codigo_empresa,"
              " data_emissao, data_vencimento, valor_boleto, numero_titulo) VALUES"
              " (635511, 635501, 1, '2026-12-15', '2026-12-30', 2320.40, 'PEFIN-1')");
    // Both titles hang on the single boleto item 635511, so one notice covers 6451 and 6452.
    execAdmin("INSERT INTO kavro_fin.serasa_pefin_item_documento VALUES (635511, 6451, 'B'), (635511, 6452, 'B')");
    // Fills the caller's lists and returns whether the boleto can be viewed, so the same steps
    // serve a title with a notice and one without.
    const auto olha = [&](double chave, QStringList &origens, QString &boleto) {
        bool visualiza = false;
        mostra(chave, [&] {
            detalhe->PageControl1->SetActivePage(detalhe->TabSerasa);
            detalhe->PageControl1Change(detalhe->PageControl1);
            Query &o = *detalhe->Q_OrigemSerasa;
            for (o.First(); !o.Eof(); o.Next())
                origens << o.FieldByName(S("CHAVE")).AsString();
            boleto = detalhe->Q_BoletoSerasa->FieldByName(S("NUMERO_TITULO")).AsString();
            visualiza = detalhe->btnVisualizaBoletoSerasa->isEnabled();
        });
        return visualiza;
    };
    QStringList origens, semAviso;
    QString boleto, nenhum;
    // Opened from 6452, the tab must still list 6451: it shows all titles of the notice, not just
    // the one on screen.
    EXPECT_TRUE(olha(6452, origens, boleto));
    // 6457 belongs to no notice. The grid and the boleto's number stay empty and the button is
    // off, so there is nothing to open.
    EXPECT_FALSE(olha(6457, semAviso, nenhum));
    execAdmin("DELETE FROM kavro_fin.serasa_pefin_item WHERE id_serasa_pefin_item = 635511");
    execAdmin("DELETE FROM kavro_fin.serasa_pefin WHERE id_serasa_pefin = 635501");
    EXPECT_EQ(origens, (QStringList{S("6451"), S("6452")}));
    EXPECT_EQ(boleto, S("PEFIN-1"));
    EXPECT_TRUE(semAviso.isEmpty());
    EXPECT_TRUE(nenhum.isEmpty());
}

// --- Approval hand-off and the report -------------------------------------------------------

QString TextoDoPdf(const QByteArray &pdf)
{
    // The folder and the file in it are removed when the function returns.
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("r.pdf"));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    // Closing writes out what is still buffered; pdftotext opens the file by name and would
    // otherwise read it incomplete.
    f.close();
    QProcess p;
    // -layout keeps texts that stand side by side on one line, and the final "-" sends the result
    // to standard output. If the tool cannot be started, the text comes back empty and the checks
    // for expected words fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class AprovacaoTituloReceberTest : public TituloReceberAbasTest
{
protected:
    // Read through a query of its own because the PDF is binary and valor() returns text. An empty
    // result means that no report is stored, which one of the tests below relies on.
    QByteArray anexo()
    {
        Query a(*db);
        a.SQL.SetText(S("SELECT relatorio_aprovacao FROM kavro_fin.titulo_receber_anexo WHERE sequencial_titulo_receber = 6451"));
        a.Open();
        return a.IsEmpty() ? QByteArray() : a.Fields(0).AsBytes();
    }
};

TEST_F(AprovacaoTituloReceberTest, TwoReportsLeaveOneAttachmentWithTheSecondAndAnUnknownKeyIsReported)
{
    TF_Titulo_Receber_Novo *l = lista;
    execAdmin("UPDATE kavro_fin.titulo_receber SET observacao = 'Primeira versão' WHERE sequencial_titulo_receber = 6451");
    // With 1 as the last argument the report is stored as the title's attachment, without a
    // preview to answer. The observation changes between the two calls so that the two reports can
    // be told apart in the PDF.
    l->GeraRelatorio(6451, DateTime::fromDate(2026, 12, 17), 1);
    execAdmin("UPDATE kavro_fin.titulo_receber SET observacao = 'Segunda versão' WHERE sequencial_titulo_receber = 6451");
    l->GeraRelatorio(6451, DateTime::fromDate(2026, 12, 17), 1);
    // The second report replaces the first. The text checks below confirm which one stayed:
    // "Segunda versão" is there and "Primeira versão" is not.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM kavro_fin.titulo_receber_anexo WHERE sequencial_titulo_receber = 6451"), S("1"));
    // The name is built from "TR", the title's key, an eight-digit date and a six-digit time. Only
    // the shape is checked, as the time differs from run to run.
    EXPECT_TRUE(valor("SELECT nome_relatorio FROM kavro_fin.titulo_receber_anexo WHERE sequencial_titulo_receber = 6451")
                    .contains(QRegularExpression(QStringLiteral("^TR6451_\\d{8}_\\d{6}\\.PDF$"))));
    const QString texto = TextoDoPdf(anexo());
    EXPECT_TRUE(texto.contains(S("Título a Receber Manual")));
    EXPECT_TRUE(texto.contains(S("RC-6451")));
    EXPECT_TRUE(texto.contains(S("Comercial Horizonte Ltda")));
    EXPECT_TRUE(texto.contains(S("1.500,00")));
    EXPECT_TRUE(texto.contains(S("Segunda versão")));
    EXPECT_FALSE(texto.contains(S("Primeira versão")));
    EXPECT_TRUE(texto.contains(S("Usuário: ANA")));

    mensagens.clear();
    // No title has this key. With 0 the user is told there is nothing to print; with 1 the same
    // case stays silent.
    l->GeraRelatorio(999999, DateTime::fromDate(2026, 12, 17), 0);
    EXPECT_EQ(mensagens, QStringList{S("Não Existe dados para ser impresso.")});
    mensagens.clear();
    l->GeraRelatorio(999999, DateTime::fromDate(2026, 12, 17), 1);
    EXPECT_TRUE(mensagens.isEmpty());
}

// The window read the title pending; meanwhile it was sent and another
// clerk (DIEGO) approved it. "Enviar Aprovação" writes nothing over that
// decision: the clerk is told, and the window shows the state read again.
TEST_F(AprovacaoTituloReceberTest, ADecisionStoredWhileTheTitleWasOpenIsNeverOverwritten)
{
    execAdmin("UPDATE kavro_fin.parametros SET obrig_aprov_receber_manuais = 1 WHERE codigo_empresa = 1");
    QString legendaAntes, legendaDepois, situacaoNaLinha;
    QStringList vistas;
    mostra(6451, [&] {
        legendaAntes = detalhe->B_EnviarAprovacao->Caption();
        // The change is made by another session while the window still holds state "P" and offers
        // to send.
        execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'A', usuario_aprovacao = 'DIEGO',"
                  " data_aprovacao = TIMESTAMP '2026-12-16 10:00:00' WHERE sequencial_titulo_receber = 6451");
        ScopedModalHook sim([&](ModalRequest &m) {
            vistas << m.text;
            // Only confirmations get Yes. The warning that follows is a plain message and gets OK,
            // and both texts end up in vistas in the order shown.
            return m.type == MsgDlgType::Confirmation ? ModalResult::Yes : ModalResult::OK;
        });
        // Abort ends the action after the warning, so the steps that would follow a successful
        // sending, such as storing the report, are not reached.
        EXPECT_THROW(detalhe->B_EnviarAprovacaoClick(detalhe->B_EnviarAprovacao), Abort);
        legendaDepois = detalhe->B_EnviarAprovacao->Caption();
        situacaoNaLinha = q().FieldByName(S("SITUACAO_APROVACAO")).AsString();
    });
    // Read before the next statement resets the title; otherwise the check would only see the
    // reset.
    const QString guardada = valor("SELECT situacao_aprovacao || ' ' || usuario_aprovacao FROM kavro_fin.titulo_receber"
                                   " WHERE sequencial_titulo_receber = 6451");
    execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'P', usuario_aprovacao = NULL,"
              " data_aprovacao = NULL WHERE sequencial_titulo_receber = 6451");
    EXPECT_EQ(legendaAntes, S("Enviar Aprovação"));
    EXPECT_EQ(vistas, (QStringList{S("Deseja Enviar para Aprovação o Título à Receber?"),
                                   S("A situação de aprovação deste título foi alterada por outro usuário enquanto estava "
                                     "aberto; nada foi gravado.")}));
    EXPECT_EQ(guardada, S("A DIEGO"));
    // The row and the button caption both follow the state read again, so the clerk can go on from
    // "A" without reopening the title.
    EXPECT_EQ(situacaoNaLinha, S("A"));
    EXPECT_EQ(legendaDepois, S("Retornar Edição"));
    EXPECT_TRUE(anexo().isEmpty()) << "nothing was sent, so no report is stored";
}

TEST_F(AprovacaoTituloReceberTest, SendingReturningAndRemovingAnApproval)
{
    execAdmin("UPDATE kavro_fin.parametros SET obrig_aprov_receber_manuais = 1 WHERE codigo_empresa = 1");
    // ANA may change the commercial fields of a title while it is pending.
    execAdmin("UPDATE kavro_rh.funcionario SET alterar_titulo = '1' WHERE username = 'ANA'");
    QStringList vistas;
    // The hook works for as long as the returned object lives. That is why each use below stands
    // in its own braces: the answer ends with the block and cannot leak into the next step. The
    // chosen result goes to confirmations only; other messages get OK.
    const auto responde = [&](ModalResult r) {
        return ScopedModalHook([&vistas, r](ModalRequest &m) {
            vistas << m.text;
            return m.type == MsgDlgType::Confirmation ? r : ModalResult::OK;
        });
    };
    struct Visto {
        bool botao = false, faixa = false, cliente = false;
        QString legenda, rotulo;
    };
    // isHidden() tells whether a control was hidden itself, apart from whether its parent or tab
    // is on screen. The state is copied, because the controls change with the next step.
    const auto visto = [&] {
        return Visto{detalhe->B_EnviarAprovacao->isVisible() || !detalhe->B_EnviarAprovacao->isHidden(),
                     !detalhe->pnlSituacaoAprovacao->isHidden(), detalhe->GrupoLigado(TituloReceberDetalhe::Grupo::Cliente),
                     detalhe->B_EnviarAprovacao->Caption(), detalhe->Label36->Caption()};
    };
    Visto antes, depois, recusado;
    QString situacaoNaLinha;
    bool pendente = true;
    mostra(6451, [&] {
        antes = visto();
        {
            // Answering No must leave the title as it was; the same question asked again in the
            // next block confirms that it can still be sent.
            auto nao = responde(ModalResult::No);
            detalhe->B_EnviarAprovacaoClick(detalhe->B_EnviarAprovacao);
        }
        EXPECT_EQ(vistas, QStringList{S("Deseja Enviar para Aprovação o Título à Receber?")});
        vistas.clear();
        {
            auto sim = responde(ModalResult::Yes);
            detalhe->B_EnviarAprovacaoClick(detalhe->B_EnviarAprovacao);
        }
        depois = visto();
        situacaoNaLinha = q().FieldByName(S("DESCRICAO_SITUACAO_APROVACAO")).AsString();
        // The new state is already stored by the sending itself, so the title must not count as
        // changed afterwards.
        pendente = VerificaRegistroAlterado(&q());
        vistas.clear();
        mensagens.clear();
        // The title is now in state "N", where nothing can be done until someone decides. The hook
        // is gone by now, so the refusal is found in mensagens and not in vistas.
        EXPECT_THROW(detalhe->B_EnviarAprovacaoClick(detalhe->B_EnviarAprovacao), Abort);
        EXPECT_TRUE(mensagens.value(0).startsWith(S("Existem Solicitações Pendentes de Aprovação")));
    });
    EXPECT_TRUE(antes.botao && antes.faixa);
    EXPECT_EQ(antes.legenda, S("Enviar Aprovação"));
    EXPECT_TRUE(antes.cliente);
    EXPECT_EQ(depois.legenda, S("Retornar Edição"));
    // The right given to ANA at the top holds only while the title is pending. Once it is sent,
    // the customer group locks even for her, so what is approved is what was sent.
    EXPECT_FALSE(depois.cliente) << "a title sent keeps its commercial fields";
    EXPECT_EQ(situacaoNaLinha, S("Aguardando Aprovação"));
    EXPECT_FALSE(pendente);
    EXPECT_EQ(valor("SELECT situacao_aprovacao FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 6451"), S("N"));
    EXPECT_TRUE(TextoDoPdf(anexo()).contains(S("RC-6451"))) << "the report is stored as the approval attachment";

    // Approved: the question repeats "Deseja"; confirming brings it back to pending and free fields.
    execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'A', usuario_aprovacao = 'DIEGO',"
              " data_aprovacao = TIMESTAMP '2026-12-16 10:00:00' WHERE sequencial_titulo_receber = 6451");
    vistas.clear();
    mostra(6451, [&] {
        antes = visto();
        {
            auto sim = responde(ModalResult::Yes);
            detalhe->B_EnviarAprovacaoClick(detalhe->B_EnviarAprovacao);
        }
        depois = visto();
    });
    EXPECT_EQ(antes.legenda, S("Retornar Edição"));
    EXPECT_FALSE(antes.cliente);
    EXPECT_EQ(vistas, QStringList{S("Título a Receber já Aprovado! Deseja Deseja remover a aprovação?")});
    EXPECT_EQ(depois.legenda, S("Enviar Aprovação"));
    EXPECT_TRUE(depois.cliente);
    // The state is pending again and the approver is cleared, shown as "-". A name left behind
    // would suggest that an approval still stands.
    EXPECT_EQ(valor("SELECT situacao_aprovacao || COALESCE(usuario_aprovacao, '-') FROM kavro_fin.titulo_receber"
                    " WHERE sequencial_titulo_receber = 6451"),
              S("P-"));

    // A refused title is labelled "Reprovação".
    execAdmin("UPDATE kavro_fin.titulo_receber SET situacao_aprovacao = 'R' WHERE sequencial_titulo_receber = 6451");
    mostra(6451, [&] { antes = visto(); });
    EXPECT_EQ(antes.rotulo, S("Reprovação"));

    // A new title leaving "Diversos" hides button and strip.
    abre(-1);
    janela = [&](Form *f) {
        if (f == detalhe) {
            // The title is made manual, as the approval controls need that. Item 0 is "Diversos",
            // where they show, and item 1 is another origin, where they must go; OrigemChange() is
            // called after each change to apply the rule.
            q().FieldByName(S("MANUAL")).SetAsInteger(1);
            detalhe->AdrockDBRadioGroup1->SetItemIndex(0);
            detalhe->OrigemChange();
            antes = visto();
            detalhe->AdrockDBRadioGroup1->SetItemIndex(1);
            detalhe->OrigemChange();
            depois = visto();
        }
        return ModalResult::Cancel;
    };
    lista->B_Novo->Click();
    janela = nullptr;
    EXPECT_TRUE(antes.faixa);
    EXPECT_FALSE(depois.botao || depois.faixa);
    // The right to change titles is not among the things TearDown resets.
    execAdmin("UPDATE kavro_rh.funcionario SET alterar_titulo = '0' WHERE username = 'ANA'");
}

// Bank receipts with their movements: one in the national account 6720, one
// in the dollar account 6722.
TEST_F(TituloReceberAbasTest, BankReceiptsShowTheirMovementAndTheSummaryCountsEachCurrency)
{
    // With this setting the foreign rows follow the currencies actually received. That is why one
    // dollar receipt is enough to show the first of them while the second stays hidden.
    execAdmin("UPDATE kavro.config_kavro SET conta_moeda_internacional = 1");
    execAdmin("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
              " sequencial_conta_corrente, data, codigo_especie_movimento, codigo_historico, documento, valor) VALUES"
              " (635601, 1, 6720, '2026-12-12', 'CR', 10, 'DEP-635', 100), (635602, 1, 6722, '2026-12-13', 'CR', 10, 'USD-1', 20)");
    // Two settlements of the title, the first reopened before the second
    // (a settled title takes no receipt).
    execAdmin("INSERT INTO kavro_fin.recebimento_titulo (sequencial_recebimento_titulo, sequencial_titulo_receber, data,"
              " valor_liquido, sequencial_movimento_bancario, codigo_tipo_baixa, valor_bruto, desconto1) VALUES"
              " (635601, 6451, '2026-12-11', 100, 635601, 1, 110, 10);"
              "UPDATE kavro_fin.titulo_receber SET data_baixa = NULL WHERE sequencial_titulo_receber = 6451;"
              "INSERT INTO kavro_fin.recebimento_titulo (sequencial_recebimento_titulo, sequencial_titulo_receber, data,"
              " valor_liquido, sequencial_movimento_bancario, codigo_tipo_baixa, valor_bruto, desconto1) VALUES"
              " (635602, 6451, '2026-12-13', 20, 635602, 1, 20, 0)");
    QStringList linhas;
    QString nacional, liquidado1, resumo, nacionalDepois, liquidado1Depois;
    bool mostra1 = false, mostra2 = true, estrangeiro = true;
    mostra(6451, [&] {
        Query &h = *detalhe->Q_Historico;
        for (h.First(); !h.Eof(); h.Next()) {
            QStringList l;
            // DATA is the day of the receipt and DATA_LIQUIDACAO the day of its bank movement. The
            // first receipt keeps them apart: 11/12 against 12/12.
            for (const char *c : {"DATA", "DATA_LIQUIDACAO", "ESPECIE", "DOCUMENTO", "BANCO", "AGENCIA", "CONTA", "MOEDA",
                                  "VALOR", "DESCONTOS", "VALOR_LIQUIDO", "DESCRICAO_TIPO_BAIXA"})
                l << h.FieldByName(S(c)).AsString();
            linhas << l.join(S("|"));
        }
        Query &r = *detalhe->Q_Resumo;
        resumo = QStringList{r.FieldByName(S("VALOR_LIQUIDO_N")).AsString(), r.FieldByName(S("VALOR_LIQUIDO_E1")).AsString(),
                             r.FieldByName(S("VALOR_LIQUIDO_E2")).AsString()}
                     .join(S("|"));
        nacional = detalhe->lblMoedaNacional->Caption();
        liquidado1 = detalhe->lblLiquidado1->Caption();
        mostra1 = !detalhe->lblLiquidado1->isHidden();
        mostra2 = !detalhe->lblLiquidado2->isHidden();
        estrangeiro = !detalhe->pnlMoedaEstrangeira->isHidden();
        // The closing step.
        if (q().State() != DataSetState::Browse)
            q().Cancel();
        CloseAction fecha = CloseAction::Hide;
        detalhe->FormClose(detalhe, fecha);
        nacionalDepois = detalhe->lblMoedaNacional->Caption();
        liquidado1Depois = detalhe->lblLiquidado1->Caption();
    });
    execAdmin("DELETE FROM kavro_fin.recebimento_titulo WHERE sequencial_recebimento_titulo IN (635601, 635602)");
    execAdmin("DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario IN (635601, 635602)");
    execAdmin("UPDATE kavro.config_kavro SET conta_moeda_internacional = 0");
    // The first row's amounts agree: 110 less a discount of 10 gives 100. The currency comes from
    // the account of the movement, R$ for 6720 and US$ for 6722, not from the title.
    EXPECT_EQ(linhas, (QStringList{S("11/12/2026|12/12/2026|CR|DEP-635|341|0912|67200|R$|110|10|100|Baixa bancária a receber"),
                                   S("13/12/2026|13/12/2026|CR|USD-1|341|0912|67220|US$|20|0|20|Baixa bancária a receber")}));
    // National currency, first foreign and second foreign. The 20 dollars are kept apart and are
    // not added to the 100.
    EXPECT_EQ(resumo, S("100|20|0"));
    EXPECT_EQ(nacional, S("Moeda Nacional (R$) "));
    EXPECT_EQ(liquidado1, S("Liquidado (US$) "));
    EXPECT_TRUE(mostra1);
    EXPECT_FALSE(mostra2) << "one foreign receipt currency";
    EXPECT_FALSE(estrangeiro) << "a title in the national currency";
    EXPECT_EQ(nacionalDepois, S("Moeda Nacional")) << "captions put back on closing";
    EXPECT_EQ(liquidado1Depois, S("Liquidado"));
}

// A dollar title received once through an exchange contract (100 at
// 5.4123 brings 541.23) and once plainly (50 at 5.00).
TEST_F(TituloReceberAbasTest, AnExchangeContractReceiptCountsWhatItsMovementBroughtInTheNationalCurrency)
{
    // Currency 3 becomes the first foreign currency and is also given to the title below, so the
    // title counts as foreign and its panel shows.
    execAdmin("UPDATE kavro.config_kavro SET moeda_estrangeira1 = 3");
    execAdmin("UPDATE kavro_fin.titulo_receber SET codigo_indice = 3 WHERE sequencial_titulo_receber = 6452");
    // The contract's rate is kept on the movement, in tc_valor. The receipt that points to this
    // movement has no quotation of its own.
    execAdmin("INSERT INTO kavro_fin.movimento_bancario (sequencial_movimento_bancario, codigo_empresa,"
              " sequencial_conta_corrente, data, codigo_especie_movimento, codigo_historico, documento, valor, tc_valor) VALUES"
              " (635603, 1, 6720, '2026-12-12', 'CR', 10, 'ACC-1', 100, 5.4123)");
    // The title is reopened between the two receipts, since the first one settles it. The second
    // receipt has no movement and brings its own quotation of 5.
    execAdmin("INSERT INTO kavro_fin.recebimento_fatura (sequencial_recebimento_fatura, sequencial_titulo_receber,"
              " codigo_tipo_baixa, valor_bruto, valor_liquido, data, sequencial_movimento_bancario, cotacao) VALUES"
              " (635604, 6452, 1, 100, 100, '2026-12-12', 635603, NULL);"
              "UPDATE kavro_fin.titulo_receber SET data_baixa = NULL WHERE sequencial_titulo_receber = 6452;"
              "INSERT INTO kavro_fin.recebimento_fatura (sequencial_recebimento_fatura, sequencial_titulo_receber,"
              " codigo_tipo_baixa, valor_bruto, valor_liquido, data, sequencial_movimento_bancario, cotacao) VALUES"
              " (635605, 6452, 1, 50, 50, '2026-12-13', NULL, 5)");
    QString resumo, estrangeiro;
    bool painel = false;
    mostra(6452, [&] {
        Query &r = *detalhe->Q_Resumo;
        resumo = QStringList{r.FieldByName(S("VALOR_LIQUIDO_N")).AsString(), r.FieldByName(S("VALOR_LIQUIDO_E1")).AsString(),
                             r.FieldByName(S("VALOR_LIQUIDO_DOLAR")).AsString()}
                     .join(S("|"));
        painel = !detalhe->pnlMoedaEstrangeira->isHidden();
        estrangeiro = detalhe->lblMoedaEstrangeira->Caption();
    });
    execAdmin("DELETE FROM kavro_fin.recebimento_fatura WHERE sequencial_recebimento_fatura IN (635604, 635605)");
    execAdmin("DELETE FROM kavro_fin.movimento_bancario WHERE sequencial_movimento_bancario = 635603");
    execAdmin("UPDATE kavro_fin.titulo_receber SET codigo_indice = 1 WHERE sequencial_titulo_receber = 6452");
    execAdmin("UPDATE kavro.config_kavro SET moeda_estrangeira1 = NULL");
    // The contract receipt counts in the national column at 100 x 5.4123 = 541.23. The plain one
    // counts as 50 in the first foreign column, and the last figure is 50 / 5 = 10.
    EXPECT_EQ(resumo, S("541,23|50|10"));
    EXPECT_TRUE(painel);
    EXPECT_EQ(estrangeiro, S("US$"));
}

TEST_F(TituloReceberAbasTest, CommissionLinesTheirTransferThroughAConversionAndCancelledWriteOffs)
{
    // The figures fit together: 5 per cent of the base of 1500 is the commission of 75.
    execAdmin("INSERT INTO kavro_fin.conta_corrente_agente (id_conta_corrente_agente, sequencial_pedido, tipo_liberacao,"
              " data_criacao, usuario, data, documento, valor, valor_base, aliquota_comissao, sequencial_titulo_receber,"
              " codigo_empresa, codigo_representante, status) VALUES"
              " (635610, 635610, 'C', '2026-12-10 10:00', 'ANA', '2026-12-10', 'NF-1', 75, 1500, 5, 6451, 1, 6452, 'Liberado')");
    // The two kinds of conversion differ in gerar_estorno_comissao: 2 moves the commission to the
    // new titles, 0 leaves it. Title 6451 gets one conversion of each, so the panel has something
    // to leave out.
    execAdmin("INSERT INTO kavro_fin.tipo_baixa (codigo_tipo_baixa, descricao, tipo, receber, pagar, gerar_estorno_comissao)"
              " VALUES (635, 'Conversão com comissão', 'V', 1, 0, 2), (636, 'Conversão simples', 'V', 1, 0, 0)");
    execAdmin("INSERT INTO kavro_fin.conversao_receber (sequencial_conversao, data, usuario, codigo_tipo_baixa) VALUES"
              " (635620, '2026-12-14', 'ANA', 635), (635621, '2026-12-15', 'ANA', 636)");
    execAdmin("INSERT INTO kavro_fin.item_conversao_receber VALUES (635620, 635620, 6451, 6457), (635621, 635620, 6451, 6452),"
              " (635622, 635621, 6451, 6456)");
    // Both rows carry the key 6451, but 'R' marks a receivable and 'P' a payable. Payables have
    // keys of their own, so filtering by key alone would mix in the 999.
    execAdmin("INSERT INTO kavro_fin.historico_cancelamento_liquida VALUES"
              " (635630, 'R', 6451, '2026-12-14 10:00', 'ANA', '2026-12-11', 100),"
              " (635631, 'P', 6451, '2026-12-14 11:00', 'ANA', '2026-12-11', 999)");
    QStringList comissao, cancelamentos;
    QString transferida;
    bool painel = false, recolhido = false;
    mostra(6451, [&] {
        Query &c = *detalhe->Q_Comissao;
        for (c.First(); !c.Eof(); c.Next())
            comissao << QStringList{c.FieldByName(S("DOCUMENTO")).AsString(), c.FieldByName(S("VALOR_COMISSAO")).AsString(),
                                    c.FieldByName(S("DESCRICAO_TIPO_COMISSAO")).AsString(),
                                    c.FieldByName(S("RAZAO_SOCIAL")).AsString()}
                            .join(S("|"));
        Query &h = *detalhe->Q_HistCancelamentoBaixa;
        for (h.First(); !h.Eof(); h.Next())
            cancelamentos << QStringList{h.FieldByName(S("NUMERO_TITULO")).AsString(), h.FieldByName(S("USUARIO")).AsString(),
                                         h.FieldByName(S("VALOR")).AsString()}
                                 .join(S("|"));
        // The panel is filled and shown when its tab is entered, so the caption is read before the
        // next tab change hides it again.
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet8);
        detalhe->PageControl1Change(detalhe->PageControl1);
        painel = !detalhe->pnlComissaoTransferida->isHidden();
        transferida = detalhe->lblComissaoTransferida->Caption();
        detalhe->PageControl1->SetActivePage(detalhe->TabSheet1);
        detalhe->PageControl1Change(detalhe->PageControl1);
        recolhido = detalhe->pnlComissaoTransferida->isHidden();
    });
    // Items before conversions, and conversions before the write-off types they use.
    execAdmin("DELETE FROM kavro_fin.historico_cancelamento_liquida WHERE id_historico_cancelamento IN (635630, 635631)");
    execAdmin("DELETE FROM kavro_fin.item_conversao_receber WHERE sequencial_conversao IN (635620, 635621)");
    execAdmin("DELETE FROM kavro_fin.conversao_receber WHERE sequencial_conversao IN (635620, 635621)");
    execAdmin("DELETE FROM kavro_fin.tipo_baixa WHERE codigo_tipo_baixa IN (635, 636)");
    execAdmin("DELETE FROM kavro_fin.conta_corrente_agente WHERE id_conta_corrente_agente = 635610");
    EXPECT_EQ(comissao, QStringList{S("NF-1|75|Crédito|RITA REPRESENTAÇÕES")});
    EXPECT_EQ(cancelamentos, QStringList{S("RC-6451|ANA|100")}) << "only receivable write-offs";
    EXPECT_TRUE(painel);
    // The titles are listed in order of key although 6457 was inserted first, and each one ends
    // with a line break. 6456 is missing because its conversion is of type 636.
    EXPECT_EQ(transferida, S("RC-6452, chave 6452\nRC-6457, chave 6457\n")) << "only the conversion that moves commission";
    EXPECT_TRUE(recolhido) << "another tab collapses the panel";
}

} // namespace
