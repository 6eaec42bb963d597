// The customer's credit: the credit tab's requests and documents, the
// initial request of the save, "Solicitar Crédito" with the customer's
// credit situation, and the rural-credit simulator.

#include "entities/core/U_Entidade2_Cliente_CNAE.h"
#include "entities/core/U_Entidade2_Cliente_Credito.h"
#include "entities/core/U_Simulador_Credito.h"
#include "entities/core/U_Solicita_Alteracao_Limite_Credito.h"

#include "platform/ui/DBGrid.h"
#include "testsupport/WindowPicture.h"

#include "entities/core/tests/ClienteFixture.h"

namespace {

// Puts back what the credit tests change. Request 7343 may have been deleted or only altered: the
// INSERT brings it back when it is gone and does nothing when it exists, and the UPDATE after it
// then resets the columns the tests write. Rows outside the kept ids are removed, and the settings
// of credit approval and credit control are switched off.
const char *const RestauraCredito =
    "DELETE FROM kavro_fin.limite_solicitacao WHERE id_limite_solicitacao NOT BETWEEN 7341 AND 7343;"
    "INSERT INTO kavro_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, valor_solicitado, data, usuario, situacao,"
    " motivo, data_situacao, valor_anterior, observacao, sequencial_situacao_cliente, valor_aprovado, origem) VALUES"
    " (7343, 7201, 70000, TIMESTAMP '2026-11-20 08:30:00', 'ANA', 'P', 'NATAL', TIMESTAMP '2026-11-20 08:30:00', 50000,"
    " 'PEDIDO DO GERENTE', 7201, NULL, 'ES') ON CONFLICT DO NOTHING;"
    "UPDATE kavro_fin.limite_solicitacao SET observacao = 'PEDIDO DO GERENTE', situacao = 'P', valor_aprovado = NULL"
    " WHERE id_limite_solicitacao = 7343;"
    "DELETE FROM kavro_fin.cliente_documentos WHERE id_cliente_documento NOT IN (7341, 7342);"
    "UPDATE kavro_fin.cliente_documentos SET data_entrega = NULL, usuario = NULL WHERE id_cliente_documento = 7342;"
    "UPDATE kavro.config_kavro SET aprovacao_limite_credito = 0;"
    "UPDATE kavro_ven.parametros SET ativar_controle_anali_credito = 0;"
    "DELETE FROM kavro_ven.permissao_analise_credito;"
    "DELETE FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = 7341;"
    "UPDATE kavro_fis.empresa SET ramo_atividade = 'Agronegócio' WHERE codigo_empresa = 1;";

// Tests of the credit tab and of the windows around it. A test switches the settings it needs on
// by SQL before detalhe opens the customer, and TearDown switches them off, so none may count on a
// setting left by another. Several tests also change a row by SQL while a list or window still
// shows the old one, to see whether the program goes by the table.
class ClienteCreditoTest : public ClienteTest
{
protected:
    void SetUp() override
    {
        ClienteTest::SetUp();
        TF_PesquisaGlobal2 = Form::CreateForm<TF_PesquisaGlobal2_Class>(nullptr);
    }
    void TearDown() override
    {
        ClienteTest::TearDown();
        TF_PesquisaGlobal2->Free();
        // The pointer is global and would otherwise still hold the freed form in the next test.
        TF_PesquisaGlobal2 = nullptr;
        testsupport::execAdmin(RestauraCredito);
    }
    static CreditoCliente *credito(TF_Entidade2_Cliente *c) { return c->findChild<CreditoCliente *>(); }
    // Makes the row of the list whose column holds the value current.
    static void vaiPara(Query *q, const char *coluna, const QString &valor)
    {
        // Compares the column as text, row by row, and returns with the cursor on the match.
        // Without a match it records a failure and the test goes on, with the list at its end.
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QLatin1String(coluna)).AsString() == valor)
                return;
        ADD_FAILURE() << "row not found: " << valor.toStdString();
    }
    // Counts the requests of customer 7201 in the table. The condition is put behind the AND as it
    // stands, so it must be valid SQL; the default TRUE counts them all.
    int solicitacoes(const char *condicao = "TRUE")
    {
        return conta(QStringLiteral("SELECT count(*) FROM kavro_fin.limite_solicitacao WHERE codigo_cliente = 7201 AND ")
                     + QLatin1String(condicao));
    }
};

// Only a pending request may be deleted; while the newest is pending no other is added.
TEST_F(ClienteCreditoTest, RequestsAreDeletedOnlyWhilePendingAndAddedOnlyWhenNoneIsPending)
{
    // Request 7340 adds the situation 'E', which the other three do not have. Its date in 2024
    // keeps it older than 7343, so the newest request is still the pending one.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_limite_credito = 1;"
                           "INSERT INTO kavro_fin.limite_solicitacao (id_limite_solicitacao, codigo_cliente, valor_solicitado,"
                           " data, usuario, situacao, motivo) VALUES (7340, 7201, 60000, TIMESTAMP '2024-05-01 10:00:00', 'ANA',"
                           " 'E', 'REVISÃO')");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CreditoCliente *p = credito(c);
        EXPECT_TRUE(c->PageControl1->isTabVisible(c->PageControl1->indexOf(c->Aba(AbaCliente::Credito))));
        // The three stored requests and the one just inserted.
        EXPECT_EQ(p->Q_Limite->RecordCount(), 4);
        // The list opens on the newest request. It is pending, which is why the button for adding
        // is off.
        EXPECT_EQ(p->Q_Limite->FieldByName(QStringLiteral("DESC_SITUACAO")).AsString(), "Pendente");
        EXPECT_FALSE(p->b_adiciona_solicitacao->isEnabled());
        struct Caso {
            const char *id, *situacao;
            bool exclui;
        } casos[] = {{"7341", "A", false}, {"7342", "C", false}, {"7340", "E", false}, {"7343", "P", true}};
        // The pending request comes last, because its deletion is what allows a new one to be
        // added afterwards.
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.situacao);
            vaiPara(p->Q_Limite, "ID_LIMITE_SOLICITACAO", QLatin1String(caso.id));
            mensagens.clear();
            p->b_exclui_solicitacao->Click();
            // Read from the table, so the result does not depend on what the list shows after the
            // click.
            const int resta = conta(QStringLiteral("SELECT count(*) FROM kavro_fin.limite_solicitacao WHERE id_limite_solicitacao = ")
                                    + QLatin1String(caso.id));
            EXPECT_EQ(resta, caso.exclui ? 0 : 1);
            if (!caso.exclui)
                EXPECT_EQ(mensagens, QStringList{"Solicitação não está pendente, não pode ser excluída!"});
        }
        // No pending request left: a new one may be filed, pending, and then none again.
        EXPECT_TRUE(p->b_adiciona_solicitacao->isEnabled());
        janelaFilha = [&](Form *f) {
            auto *s = dynamic_cast<TF_Entidade2_Cliente_Solicitacao_Credito *>(f);
            if (!s)
                return ModalResult::Cancel;
            EXPECT_TRUE(s->DBE_Valor->isEnabled());
            // The simulator's button appears further down, once the company's ramo_atividade is
            // 'AGRI'.
            EXPECT_FALSE(s->B_Simulador->isVisible());
            s->MainTable->FieldByName(QStringLiteral("VALOR_SOLICITADO")).SetAsFloat(65000);
            // An unregistered situation stops the save with the conversion's error; the row stays.
            s->MainTable->FieldByName(QStringLiteral("CODIGO_SITUACAO")).SetAsString(QStringLiteral("99"));
            erros.clear();
            s->B_Grava->Click();
            EXPECT_EQ(erros.size(), 1);
            erros.clear();
            // The failed save leaves the new record unposted, still in insert state, so the code
            // can be corrected and the same window saved again.
            EXPECT_EQ(s->MainTable->State(), DataSetState::Insert);
            // The clerk types the code 3. The table gets the key of that situation, 7203, which
            // the count below asks for.
            s->MainTable->FieldByName(QStringLiteral("CODIGO_SITUACAO")).SetAsString(QStringLiteral("3"));
            s->DBE_SituacaoExit(s->DBE_Situacao);
            EXPECT_EQ(s->lbSituacao->Caption(), "EM ANÁLISE");
            s->B_Grava->Click();
            return ModalResult::OK;
        };
        p->b_adiciona_solicitacao->Click();
        janelaFilha = {};
        // The user and the date of the situation are not set by the test; the save has to fill
        // them in.
        EXPECT_EQ(solicitacoes("situacao = 'P' AND valor_solicitado = 65000 AND sequencial_situacao_cliente = 7203 "
                               "AND usuario = 'ANA' AND data_situacao IS NOT NULL"),
                  1);
        // The request just filed is pending, so the button goes off again.
        EXPECT_FALSE(p->b_adiciona_solicitacao->isEnabled());
        // A stored request keeps its value and situation; its simulator hands nothing back.
        testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'AGRI' WHERE codigo_empresa = 1");
        vaiPara(p->Q_Limite, "ID_LIMITE_SOLICITACAO", QStringLiteral("7341"));
        janelaFilha = [&](Form *f) {
            // B_Simulador opens the simulator from inside the request's own call, so the callback
            // is entered twice and tells the windows apart by type.
            if (auto *sim = dynamic_cast<TF_Simulador_Credito *>(f)) {
                EXPECT_FALSE(sim->B_OK->isEnabled());
                // An amount that would be seen in VALOR_SOLICITADO if the simulator handed it
                // back; the request must keep its 40000.
                sim->edValor->SetText(QStringLiteral("1,00"));
                return ModalResult::Cancel;
            }
            auto *s = static_cast<TF_Entidade2_Cliente_Solicitacao_Credito *>(f);
            EXPECT_FALSE(s->DBE_Valor->isEnabled());
            EXPECT_FALSE(s->DBE_Situacao->isEnabled());
            EXPECT_TRUE(s->B_Simulador->isVisible());
            s->B_Simulador->Click();
            EXPECT_EQ(s->MainTable->FieldByName(QStringLiteral("VALOR_SOLICITADO")).AsFloat(), 40000);
            s->MainTable->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("CONFERIDO"));
            s->B_Grava->Click();
            return ModalResult::OK;
        };
        p->b_modifica_solicitacao->Click();
        janelaFilha = {};
        // The observation is new and the amount is the old one, joined into one text: a stored
        // request still accepts remarks.
        EXPECT_EQ(valor("SELECT observacao || valor_solicitado FROM kavro_fin.limite_solicitacao WHERE id_limite_solicitacao = 7341"),
                  "CONFERIDO40000.00");
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        // The customer itself is not to be stored, so its dataset is cancelled before the window
        // is left.
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// The situation is the analyst's: a request answered by another clerk after
// the list was read is neither deleted as pending nor put back to pending.
TEST_F(ClienteCreditoTest, ARequestAnsweredMeanwhileIsNeitherDeletedNorReopened)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_limite_credito = 1");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CreditoCliente *p = credito(c);
        vaiPara(p->Q_Limite, "ID_LIMITE_SOLICITACAO", QStringLiteral("7343"));
        EXPECT_EQ(p->Q_Limite->FieldByName(QStringLiteral("SITUACAO")).AsString(), "P");
        // From here the list says 'P' and the table says 'A'. The button works on a row that looks
        // pending, so the deletion has to go by the table.
        testsupport::execAdmin("UPDATE kavro_fin.limite_solicitacao SET situacao = 'A', valor_aprovado = 70000 "
                               "WHERE id_limite_solicitacao = 7343");
        mensagens.clear();
        p->b_exclui_solicitacao->Click();
        EXPECT_EQ(solicitacoes("id_limite_solicitacao = 7343 AND situacao = 'A'"), 1);
        EXPECT_EQ(mensagens, QStringList{"Solicitação não está pendente, não pode ser excluída!"});

        // A list read while the request was pending: its modification leaves the answer alone.
        testsupport::execAdmin("UPDATE kavro_fin.limite_solicitacao SET situacao = 'P', valor_aprovado = NULL "
                               "WHERE id_limite_solicitacao = 7343");
        // Reads the list again while the request is pending once more; the next change then makes
        // this copy old too.
        p->Abre();
        vaiPara(p->Q_Limite, "ID_LIMITE_SOLICITACAO", QStringLiteral("7343"));
        testsupport::execAdmin("UPDATE kavro_fin.limite_solicitacao SET situacao = 'C' WHERE id_limite_solicitacao = 7343");
        // The window only changes the observation, but the row it was opened with still carries
        // the situation 'P'.
        janelaFilha = [&](Form *f) {
            auto *s = static_cast<TF_Entidade2_Cliente_Solicitacao_Credito *>(f);
            s->MainTable->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("REVISTO"));
            s->B_Grava->Click();
            return ModalResult::Cancel;
        };
        erros.clear();
        p->b_modifica_solicitacao->Click();
        janelaFilha = {};
        EXPECT_EQ(erros.size(), 1);
        erros.clear();
        // 'C' followed by the old observation: the refused save wrote neither its remark nor the
        // former situation.
        EXPECT_EQ(valor("SELECT situacao || observacao FROM kavro_fin.limite_solicitacao WHERE id_limite_solicitacao = 7343"),
                  "CPEDIDO DO GERENTE");
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// A document delivered through another clerk after the list was read is
// neither deleted nor registered again over the first delivery.
TEST_F(ClienteCreditoTest, ADocumentDeliveredMeanwhileIsNeitherDeletedNorRegisteredAgain)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_limite_credito = 1");
    // The other clerk's delivery. It is run twice, each time after the list was read: once before
    // the deletion and once before "Registrar".
    const char *const entrega = "UPDATE kavro_fin.cliente_documentos SET data_entrega = TIMESTAMP '2026-12-01 09:00:00', "
                                "usuario = 'BRUNO' WHERE id_cliente_documento = 7342";
    // User and moment in one text. The fixed moment differs from the time of the test, so a second
    // registration would show.
    const char *const guardada = "SELECT usuario || data_entrega FROM kavro_fin.cliente_documentos WHERE id_cliente_documento = 7342";
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CreditoCliente *p = credito(c);
        vaiPara(p->Q_Documentacao, "ID_CLIENTE_DOCUMENTO", QStringLiteral("7342"));
        // The list was read before the delivery, so the button is on and the click really reaches
        // the check.
        EXPECT_TRUE(p->b_Exclui_Documento->isEnabled());
        testsupport::execAdmin(entrega);
        mensagens.clear();
        p->b_Exclui_Documento->Click();
        EXPECT_EQ(valor(guardada), "BRUNO2026-12-01 09:00:00");
        EXPECT_EQ(mensagens, QStringList{"Documentação já foi entregue, não pode ser excluída!"});

        // Undoes the delivery so that the list can be read once more with the document still
        // awaited.
        testsupport::execAdmin("UPDATE kavro_fin.cliente_documentos SET data_entrega = NULL, usuario = NULL "
                               "WHERE id_cliente_documento = 7342");
        p->Abre();
        vaiPara(p->Q_Documentacao, "ID_CLIENTE_DOCUMENTO", QStringLiteral("7342"));
        testsupport::execAdmin(entrega);
        mensagens.clear();
        erros.clear();
        p->b_Registrar->Click();
        EXPECT_EQ(valor(guardada), "BRUNO2026-12-01 09:00:00");
        // The refusal may come as a message or as an error; the sum asks for exactly one of them.
        EXPECT_EQ(mensagens.size() + erros.size(), 1);
        erros.clear();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// A document is deleted only while it awaits delivery; "Registrar" records
// the delivery; a new one is due its type's days after the moment it is stored.
TEST_F(ClienteCreditoTest, CreditDocumentsAndTheirDelivery)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET aprovacao_limite_credito = 1");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CreditoCliente *p = credito(c);
        Query *d = p->Q_Documentacao;
        EXPECT_EQ(d->RecordCount(), 2);
        // 7341 has been delivered, so it can be neither deleted nor registered.
        vaiPara(d, "ID_CLIENTE_DOCUMENTO", QStringLiteral("7341"));
        EXPECT_FALSE(p->b_Exclui_Documento->isEnabled());
        EXPECT_FALSE(p->b_Registrar->isEnabled());
        vaiPara(d, "ID_CLIENTE_DOCUMENTO", QStringLiteral("7342"));
        EXPECT_TRUE(p->b_Exclui_Documento->isEnabled());
        p->b_Registrar->Click();
        // The text of the user followed by that of a comparison: "ANAtrue" means that ANA
        // registered it and that a date was stored.
        EXPECT_EQ(valor("SELECT usuario || (data_entrega IS NOT NULL) FROM kavro_fin.cliente_documentos WHERE id_cliente_documento = 7342"),
                  "ANAtrue");
        // Only the types of the customer's registration type it has not handed in.
        QStringList oferecidos;
        janelaFilha = [&](Form *f) {
            // The look-up is opened by sbDocumento while the record window is still in its own
            // call, so this part runs nested.
            if (f == TF_PesquisaGlobal) {
                for (TF_PesquisaGlobal->Query->First(); !TF_PesquisaGlobal->Query->Eof(); TF_PesquisaGlobal->Query->Next())
                    oferecidos << TF_PesquisaGlobal->Query->Fields(1).AsString();
                // The loop leaves the cursor behind the last row. It must return to a row before
                // OK, which takes the current one.
                TF_PesquisaGlobal->Query->First();
                return ModalResult::OK;
            }
            auto *doc = static_cast<TF_Entidade2_Cliente_Documento_Credito *>(f);
            EXPECT_FALSE(doc->B_Novo->isVisible());
            // 7344 belongs to another registration type. Leaving the field shows the message and
            // throws Abort, and the window stays open for the right choice.
            doc->MainTable->FieldByName(QStringLiteral("ID_TIPO_CADASTRO_DOCUMENTO")).SetAsInteger(7344);
            mensagens.clear();
            EXPECT_THROW(doc->DBE_DocumentoExit(doc->DBE_Documento), Abort);
            EXPECT_EQ(mensagens, QStringList{"Este documento não pertence ao tipo de cadastro informado no cliente !"});
            doc->sbDocumento->Click();
            EXPECT_EQ(doc->MainTable->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "REFERÊNCIAS BANCÁRIAS");
            doc->B_Grava->Click();
            return ModalResult::OK;
        };
        p->b_Adiciona_Documento->Click();
        janelaFilha = {};
        // Collected from the second column of the look-up: one type is left to offer.
        EXPECT_EQ(oferecidos, QStringList{"7343"});
        // Due 15 days after it was stored, with the time of day.
        EXPECT_EQ(valor("SELECT round(extract(epoch FROM data_vencimento - localtimestamp(0)) / 86400) "
                        "FROM kavro_fin.cliente_documentos WHERE id_tipo_cadastro_documento = 7343"),
                  "15");
        // The rounding above allows for the seconds between save and check, but it would also
        // accept a due date cut to midnight: stored at 10:00, that is 14.58 days, which rounds to
        // 15. So the time of day is checked on its own.
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_fin.cliente_documentos WHERE id_tipo_cadastro_documento = 7343 "
                        "AND data_vencimento::time <> '00:00'"),
                  "1");
        // The new document awaits delivery and may be deleted, which brings the customer back to
        // two.
        vaiPara(d, "ID_TIPO_CADASTRO_DOCUMENTO", QStringLiteral("7343"));
        p->b_Exclui_Documento->Click();
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_documentos WHERE codigo_cliente = 7201")), 2);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
        c->PageControl1->SetActivePage(c->Aba(AbaCliente::Credito));
        testsupport::windowPicture(c, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("entidade-cliente-credito"));
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// The save files one initial request when the adjusted limit changed, and
// only once however often the customer is stored afterwards.
TEST_F(ClienteCreditoTest, TheSaveFilesOneInitialRequestWhenTheAdjustedLimitChanged)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // A stored customer cannot have its limit typed here; a new one can, as the second part
        // shows.
        EXPECT_FALSE(credito(c)->DBE_LimiteCliente->isEnabled());
        EXPECT_TRUE(c->GravaCliente());
        EXPECT_FALSE(c->SolicitouAlteracaoCredito());
        // A save without a change of the limit adds nothing to the three requests.
        EXPECT_EQ(solicitacoes(), 3);
        reinicia(c);
        return ModalResult::Cancel;
    });
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        EXPECT_TRUE(credito(c)->DBE_LimiteCliente->isEnabled());
        campo(c, "CODIGO_SITUACAO").SetAsInteger(1);
        campo(c, "LIMITE_CREDITO_AJUSTADO").SetAsFloat(15000);
        EXPECT_TRUE(c->GravaCliente());
        EXPECT_TRUE(c->SolicitouAlteracaoCredito());
        // Stores the same customer again with the limit untouched. The answer of
        // SolicitouAlteracaoCredito belongs to the last save, so it turns false.
        c->qryCliente->Edit();
        EXPECT_TRUE(c->GravaCliente());
        EXPECT_FALSE(c->SolicitouAlteracaoCredito());
        // Count, reason, origin, situation and amount in one text: "1", "LIMITE DE CRÉDITO
        // INICIAL", "EN", "P", "15000.00". The leading 1 shows that the second save filed nothing.
        EXPECT_EQ(valor("SELECT count(*) || motivo || origem || situacao || valor_solicitado FROM kavro_fin.limite_solicitacao "
                        "WHERE codigo_cliente = 7206 GROUP BY motivo, origem, situacao, valor_solicitado"),
                  "1LIMITE DE CRÉDITO INICIALENP15000.00");
        c->qryCliente->Edit();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// Adding an activity stores the new customer (filing the request) and reads
// it again: the typed limit stays, and the next save files nothing more.
TEST_F(ClienteCreditoTest, AnActivityAddedToANewCustomerKeepsTheTypedLimitAndFilesOneRequest)
{
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        campo(c, "CODIGO_SITUACAO").SetAsInteger(1);
        campo(c, "LIMITE_CREDITO_AJUSTADO").SetAsFloat(15000);
        janelaFilha = [](Form *f) {
            Query *q = TF_PesquisaGlobal5->Query;
            // Another window than the activity look-up is cancelled, so an unexpected one cannot
            // add anything.
            if (f != TF_PesquisaGlobal5)
                return ModalResult::Cancel;
            // Returning inside the loop leaves the cursor on the wanted activity, and OK takes
            // that row. If the code is not listed, the look-up is cancelled.
            for (q->First(); !q->Eof(); q->Next())
                if (q->Fields(0).AsString() == QLatin1String("4711302"))
                    return ModalResult::OK;
            return ModalResult::Cancel;
        };
        // The click stores the customer first, because an activity needs its code, and this save
        // files the request.
        c->findChild<CNAECliente *>()->B_AddCNAE->Click();
        janelaFilha = {};
        EXPECT_EQ(campo(c, "LIMITE_CREDITO_AJUSTADO").AsFloat(), 15000.0);
        EXPECT_TRUE(c->GravaCliente());
        // string_agg leaves NULL values out, so a request without an amount would go unseen;
        // COALESCE turns it into a visible 'NULL'.
        EXPECT_EQ(valor("SELECT string_agg(COALESCE(valor_solicitado::text, 'NULL'), ',') FROM kavro_fin.limite_solicitacao "
                        "WHERE codigo_cliente = 7206"),
                  "15000.00");
        // A limit cleared and saved files no request without an amount.
        c->qryCliente->Edit();
        campo(c, "LIMITE_CREDITO_AJUSTADO").Clear();
        EXPECT_TRUE(c->GravaCliente());
        // Still the one request of 15000: an emptied limit is a change, but there is no amount to
        // ask for.
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.limite_solicitacao WHERE codigo_cliente = 7206")), 1);
        c->qryCliente->Edit();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // The customer was stored by this test under the code 7206. The rows that carry its code are
    // deleted before the customer itself.
    testsupport::execAdmin("DELETE FROM kavro_ven.cnae_cliente WHERE codigo_cliente = 7206;"
                           "DELETE FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7206;"
                           "DELETE FROM kavro_fin.ocorrencia_cliente WHERE codigo_cliente = 7206;"
                           "DELETE FROM kavro_fin.cliente WHERE id_entidade = 7206");
}

// The rules are plain functions that get the settings as arguments, so no window and no fixture is
// needed.
TEST(SolicitacaoCreditoTest, WhoMayUseTheRequestList)
{
    const QString semPermissao = QStringLiteral(
        "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em Parâmetros de Vendas, "
        "abas Crédito e Cobrança, Análise de Crédito.");
    const QString semControle = QStringLiteral("Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas "
                                               "\"Ativar Controle de Análise de Crédito\" estiver marcado. Por favor, verifique!");
    // An empty text means that the list may be used. The second argument is the credit control and
    // the third the user's permission. A false first argument is answered like a control that is
    // switched off, even when the other two are 1.
    EXPECT_EQ(VerificaPermissaoSolicitacao(true, 1, 1), QString());
    EXPECT_EQ(VerificaPermissaoSolicitacao(true, 1, 0), semPermissao);
    EXPECT_EQ(VerificaPermissaoSolicitacao(true, 0, 1), semControle);
    EXPECT_EQ(VerificaPermissaoSolicitacao(false, 1, 1), semControle);
    EXPECT_EQ(DescricaoOrigemSolicitacao(QStringLiteral("ES")), "Entidade Solicitação");
    EXPECT_EQ(DescricaoSituacaoSolicitacao(QStringLiteral("E")), "Em Avaliação");
}

// The list's filters: the customer checked on leaving it, the period up to
// the end of its last day.
TEST_F(ClienteCreditoTest, TheRequestListFilters)
{
    // The form is created but not shown, so the test calls the exit methods and the query itself.
    auto *lista = Form::CreateForm<TF_Solicita_Alteracao_Limite_Credito>(nullptr);
    lista->edtCliente->SetText(QStringLiteral("9999"));
    lista->edtClienteExit(nullptr);
    EXPECT_EQ(mensagens, QStringList{"Cliente não Cadastrado no Sistema!"});
    // An unknown customer is not kept as a filter: the field is emptied after the message.
    EXPECT_TRUE(lista->edtCliente->Text().isEmpty());
    lista->edtCliente->SetText(QStringLiteral("7201"));
    lista->edtClienteExit(nullptr);
    EXPECT_EQ(lista->lbCliente->Caption(), "SUPERMERCADOS BOA COMPRA LTDA");
    lista->edtDataInicial->SetText(QStringLiteral("01/01/2025"));
    lista->edtDataFinal->SetText(QStringLiteral("01/09/2025"));
    lista->AbreSolicitacoes();
    // Two of the customer's three requests fall into the period; 7343 is dated November 2026.
    EXPECT_EQ(lista->Q_Solicitacoes->RecordCount(), 2);
    EXPECT_EQ(lista->Q_Solicitacoes->FieldByName(QStringLiteral("ORIGEM_SOLICITACAO")).AsString(), "Entidade Novo");
    EXPECT_EQ(lista->Q_Solicitacoes->FieldByName(QStringLiteral("INFO_SITUACAO")).AsString(), "Aprovada");
    // The code 0 lifts the filter, which the caption tells.
    lista->edtCliente->SetText(QStringLiteral("0"));
    lista->edtClienteExit(nullptr);
    EXPECT_EQ(lista->lbCliente->Caption(), "< Todos >");
    lista->Free();
}

// "Solicitar Crédito": a new request of this customer only, with its credit
// situation (available = total + tolerance − debt − orders), filed 'ES'.
TEST_F(ClienteCreditoTest, SolicitarCreditoFilesARequestOfTheCustomerWithItsCreditSituation)
{
    // Switches the control on and gives ANA the right to ask for credit. The open title of 1200
    // with 200 received is there to give a debt of 1000 in the situation shown below.
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET ativar_controle_anali_credito = 1 WHERE codigo_empresa = 1;"
                           "INSERT INTO kavro_ven.permissao_analise_credito VALUES (1, 'ANA', 1);"
                           "INSERT INTO kavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_cliente,"
                           " numero_titulo, valor, valor_recebido) VALUES (7341, 1, 7201, 'CR-1', 1200, 200)");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CreditoCliente *p = credito(c);
        EXPECT_TRUE(p->panLimiteCredito->isVisibleTo(c));
        EXPECT_TRUE(p->B_SolicitarCredito->isEnabled());
        janelaFilha = [&](Form *f) {
            auto *d = dynamic_cast<TF_Solicita_Alteracao_Limite_Credito_Detalhe *>(f);
            if (!d)
                return ModalResult::Cancel;
            // The request belongs to the customer it was opened from, so the customer can be
            // neither typed nor looked up, and no further request can be started.
            EXPECT_FALSE(d->DBE_Codigo->isEnabled());
            EXPECT_FALSE(d->B_ProcuraCliente->isEnabled());
            EXPECT_FALSE(d->B_Novo->isEnabled());
            EXPECT_EQ(d->DBE_RazaoSocial->Text(), "SUPERMERCADOS BOA COMPRA LTDA");
            EXPECT_EQ(d->DBE_Origem->Text(), "Entidade Solicitação");
            QStringList cliente;
            // The last value follows from those before it: credit 50.000 plus tolerance 0, less
            // the debt of 1.000 and the orders of 3.500, leaves 45.500.
            for (const auto &l : d->Situacao)
                cliente << l.Cliente->Caption();
            // Order limit, credit, tolerance, debt, orders, available.
            EXPECT_EQ(cliente, (QStringList{"20.000,00", "50.000,00", "0,00", "1.000,00", "3.500,00", "45.500,00"}));
            EXPECT_EQ(d->Situacao[0].Rede->Caption(), "20.000,00");
            // Each line has a second value under the title of the Rede column, which is shown
            // because this customer has a head office relation.
            EXPECT_TRUE(d->lbTituloRede->isVisibleTo(d));
            d->MainTable->FieldByName(QStringLiteral("VALOR_SOLICITADO")).SetAsFloat(80000);
            d->MainTable->FieldByName(QStringLiteral("MOTIVO")).SetAsString(QStringLiteral("NOVAS LOJAS"));
            d->B_Grava->Click();
            return ModalResult::OK;
        };
        p->B_SolicitarCredito->Click();
        janelaFilha = {};
        // Request 7343 is also pending with origin 'ES', so the reason, the amount and the recent
        // date are needed to count the new one alone.
        EXPECT_EQ(solicitacoes("origem = 'ES' AND situacao = 'P' AND usuario = 'ANA' AND motivo = 'NOVAS LOJAS' "
                               "AND valor_solicitado = 80000 AND data > localtimestamp - interval '1 hour'"),
                  1);
        // The global pointer is null again, so the window opened by the button has not been left
        // behind.
        EXPECT_EQ(F_Solicita_Alteracao_Limite_Credito, nullptr);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // A customer without head office shows only its own column; without the right the button is off.
    testsupport::execAdmin("UPDATE kavro_ven.permissao_analise_credito SET solicitar_credito = 0");
    detalhe(Antiga, [&](TF_Entidade2_Cliente *c) {
        EXPECT_FALSE(credito(c)->B_SolicitarCredito->isEnabled());
        auto *lista = Form::CreateForm<TF_Solicita_Alteracao_Limite_Credito>(nullptr);
        lista->AbreSolicitacoes();
        // The request is started by hand on the list's own dataset, which is then given to the
        // record window as its table. That window is not shown, so FormShow is called directly.
        lista->Q_Solicitacoes->Insert();
        lista->Q_Solicitacoes->FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetAsInteger(7205);
        lista->Detalhe->MainTable = lista->Q_Solicitacoes;
        lista->Detalhe->FormShow(nullptr);
        EXPECT_FALSE(lista->Detalhe->lbTituloRede->isVisibleTo(lista->Detalhe));
        // A request begun from the list proposes the origin 'MA', while one from the customer
        // window is filed as 'ES'.
        EXPECT_EQ(lista->Q_Solicitacoes->FieldByName(QStringLiteral("ORIGEM")).AsString(), "MA");
        // The row was inserted for the checks alone and is dropped before the form is freed.
        lista->Q_Solicitacoes->Cancel();
        lista->Free();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// The simulator: the crop's quantity for the amount on the date, hectares by
// the average yield (none without one) and kilograms; only "&OK" hands the
// amount back.
TEST_F(ClienteCreditoTest, TheRuralCreditSimulator)
{
    // The form is shown twice: first cancelled after an amount was typed, then closed with OK.
    // valor is both the amount it starts with and the place where the result is read.
    auto *s = Form::CreateForm<TF_Simulador_Credito>(nullptr);
    s->valor = 12500;
    struct Caso {
        // A null date means that FormShow is called in place of typing one. The expected numbers
        // belong to the 12500 set above: 125 sacks is 100 for each, 100 sacks is 125 for each.
        const char *cultura, *data, *quantidade, *unidade, *ha, *kg;
    } casos[] = {{"1", "01/06/2025", "125", "SC", "2", "7.500,000"},
                 {"1", nullptr, "100", "SC", "2", "6.000,000"},
                 {"2", nullptr, "250", "SC", "0", "15.000,000"},
                 {"9", nullptr, "0", "", "0", "0,000"}};
    janelaFilha = [&](Form *) {
        EXPECT_EQ(s->edValor->Text(), "12.500,00");
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.cultura);
            if (c.data)
                s->edDataBase->SetText(QLatin1String(c.data));
            else
                s->FormShow(nullptr);
            // SetText does not leave the field, so the exit method that calculates the quantities
            // is called by hand.
            s->edCultura->SetText(QLatin1String(c.cultura));
            s->edCulturaExit(s->edCultura);
            EXPECT_EQ(s->edQuantidade->Text(), c.quantidade);
            EXPECT_EQ(s->lbUnidade->Caption(), c.unidade);
            // Whole hectares: the values agree with a yield of 60 sacks, where 125 / 60 = 2.08 and
            // 100 / 60 = 1.67 both give 2. Crop 2 has no average yield and gives 0.
            EXPECT_EQ(s->edQuantidadeHA->Text(), c.ha);
            // The kilograms agree with a sack of 60: 125 sacks are 7.500 and 250 sacks are 15.000.
            EXPECT_EQ(s->edQuantidadeKG->Text(), QString::fromUtf8(c.kg));
        }
        // The last case was crop 9, which is not registered: its name is empty like its unit.
        EXPECT_EQ(s->lbCultura->Caption(), "");
        // The clerk may overwrite the quantity.
        s->edCultura->SetText(QStringLiteral("1"));
        s->edQuantidade->SetText(QStringLiteral("600"));
        // The hectares are worked out again from the typed quantity: 600 / 60 = 10.
        s->edQuantidadeExit(s->edQuantidade);
        EXPECT_EQ(s->edQuantidadeHA->Text(), "10");
        s->edValor->SetText(QStringLiteral("20.000,00"));
        return ModalResult::Cancel;
    };
    s->ShowModal();
    // The window was cancelled with 20.000,00 in the field, so the amount must be the one it
    // started with.
    EXPECT_EQ(s->valor, 12500);
    janelaFilha = [&](Form *) {
        s->edValor->SetText(QStringLiteral("20.000,00"));
        s->B_OK->Click();
        return ModalResult::OK;
    };
    // The second showing uses the new callback, in which the same amount is typed and confirmed.
    s->ShowModal();
    EXPECT_EQ(s->valor, 20000);
    s->Free();
}

} // namespace
