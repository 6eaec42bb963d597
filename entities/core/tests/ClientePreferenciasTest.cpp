// The customer's commercial tabs: contacts and sections, commercial
// information, price tables and order categories, product lines and label
// models, CNAE activities with the final-consumer flag, and the preference
// switches (fixed due days, PIS/COFINS, ICMS ST, the PDV export).

#include "entities/core/PreferenciasCliente.h"
#include "entities/core/U_Entidade2_ClienteCateg.h"
#include "entities/core/U_Entidade2_Cliente_CNAE.h"
#include "entities/core/U_Entidade2_Cliente_Comercial.h"
#include "entities/core/U_Entidade2_Cliente_Contatos.h"
#include "entities/core/U_Entidade2_Cliente_Linhas.h"
#include "entities/core/U_Entidade2_Cliente_Opcoes.h"
#include "entities/core/U_Entidade2_Cliente_Tabelas.h"

#include "platform/ui/DBGrid.h"

#include "entities/core/tests/ClienteFixture.h"

namespace {

const char *const Restaura =
    "DELETE FROM kavro_fin.cliente_contato WHERE id_cliente_contato NOT IN (7351, 7352);"
    "DELETE FROM kavro_ven.secao_comercial_cliente WHERE id_secao_comercial_cliente <> 7351;"
    "DELETE FROM kavro_fin.cliente_tabela_preco WHERE id_cliente_tabela_preco <> 7351;"
    "INSERT INTO kavro_fin.cliente_tabela_preco VALUES (7351, 7201, 7201, 1) ON CONFLICT DO NOTHING;"
    "UPDATE kavro_fin.cliente_tabela_preco SET padrao = 1 WHERE id_cliente_tabela_preco = 7351;"
    "DELETE FROM kavro_ven.categoria_pedido_cliente WHERE id_categoria_pedido_cliente <> 7281;"
    "DELETE FROM kavro_fin.cliente_etiqueta WHERE id_cliente_etiqueta <> 7351;"
    "DELETE FROM kavro_ven.linha_cliente WHERE id_linha_cliente <> 7281;"
    "DELETE FROM kavro_ven.restricao_sif_cliente WHERE id_restricao_sif_cliente <> 7281;"
    "DELETE FROM kavro_ven.cnae_cliente WHERE id_cnae_cliente <> 7351;"
    "INSERT INTO kavro_ven.cnae_cliente VALUES (7351, 7201, 7352) ON CONFLICT DO NOTHING;"
    "UPDATE kavro.config_kavro SET atualiza_consumidor_final = 0;"
    "UPDATE kavro_pdv.tabela_exportar_ponto_venda SET data_cancelamento = NULL, usuario_cancelamento = NULL,"
    " situacao_integracao = 'I' WHERE id_tabela_exportar_ponto_venda = 7351;"
    "DELETE FROM kavro_pdv.tabela_exportar_ponto_venda WHERE id_tabela_exportar_ponto_venda > 7352;"
    "DELETE FROM kavro_pdv.tabela_exportar WHERE id_tabela_exportar > 7352;"
    "DELETE FROM kavro_pdv.parametro_empresa;"
    "UPDATE kavro_fin.cliente SET contato = NULL, consumidor_final = 0, sequencial_tipo_cliente = NULL,"
    " exportar_modulo_pdv = 0, desconto_venda_ecf = NULL WHERE codigo_cliente IN (7201, 7205);"
    "UPDATE kavro_fin.cliente SET exportar_modulo_pdv = 1, desconto_venda_ecf = 2.5 WHERE codigo_cliente = 7202;";

class ClientePreferenciasTest : public ClienteTest
{
protected:
    void TearDown() override
    {
        ClienteTest::TearDown();
        testsupport::execAdmin(Restaura);
    }
    template <class Parte>
    static Parte *parte(TF_Entidade2_Cliente *c)
    {
        return c->findChild<Parte *>();
    }
    // Leaves a field as the clerk does: its exit check runs; a refusal is false.
    static bool sai(DBEdit *e)
    {
        try {
            e->OnExit(e);
            return true;
        } catch (const Abort &) {
            return false;
        }
    }
    static bool posta(DataSet *q)
    {
        try {
            q->Post();
            return true;
        } catch (const Abort &) {
            return false;
        }
    }
    // The answer of the next TF_PesquisaGlobal5: the row whose first column is the value.
    void escolhe(const QString &Valor)
    {
        janelaFilha = [this, Valor](Form *f) {
            if (f != TF_PesquisaGlobal5)
                return ModalResult::Cancel;
            Query *q = TF_PesquisaGlobal5->Query;
            for (q->First(); !q->Eof(); q->Next()) {
                oferecidos << q->Fields(0).AsString();
            }
            for (q->First(); !q->Eof(); q->Next())
                if (q->Fields(0).AsString() == Valor)
                    return ModalResult::OK;
            return ModalResult::Cancel;
        };
    }
    QStringList oferecidos;
};

// --- Contacts and sections ------------------------------------------------------------------------

TEST_F(ClientePreferenciasTest, AContactNeedsNameBirthdayAndTelephoneAndIsWrittenWhenPosted)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        ContatosCliente *p = parte<ContatosCliente>(c);
        Query *q = p->qryContatoCliente;
        EXPECT_EQ(q->RecordCount(), 2);
        p->SpeedButton27->Click();
        EXPECT_EQ(q->State(), DataSetState::Insert);
        struct Caso {
            const char *nome, *aniversario, *telefone;
            bool grava;
        } casos[] = {{"ANA", nullptr, "(11) 1111-1111", false},
                     {nullptr, "01/02/1990", "(11) 1111-1111", false},
                     {"ANA", "01/02/1990", nullptr, false},
                     {"ANA SOUZA", "01/02/1990", "(11) 1111-1111", true}};
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.grava);
            for (const auto &[coluna, v] : {std::pair{"NOME", caso.nome}, {"DATA_ANIVERSARIO", caso.aniversario},
                                            {"TELEFONE", caso.telefone}}) {
                Field &f = q->FieldByName(QLatin1String(coluna));
                if (v)
                    f.SetAsString(QLatin1String(v));
                else
                    f.Clear();
            }
            EXPECT_EQ(posta(q), caso.grava);
        }
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_contato WHERE nome = 'ANA SOUZA' AND codigo_cliente = 7201")), 1);
        // A blank contact is not followed by another.
        q->Append();
        EXPECT_THROW(q->Append(), Abort);
        q->Cancel();
        p->SpeedButton29->Click();
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_contato WHERE codigo_cliente = 7201")), 2);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

TEST_F(ClientePreferenciasTest, ASectionTakesTheCompanysPriceTableAndTheLastColumnStoresIt)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        ContatosCliente *p = parte<ContatosCliente>(c);
        Query *q = p->Q_Secao;
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_SECAO")).AsString(), "AÇOUGUE");
        p->b_add_secao->Click();
        q->FieldByName(QStringLiteral("ID_SECAO_COMERCIAL")).SetAsInteger(7352);
        p->DBGrid17ColExit(p->DBGrid17->Columns().at(0));
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_SECAO")).AsString(), "FRIOS E LATICÍNIOS");
        // A table number of another company is none of this company's: the row stays.
        q->FieldByName(QStringLiteral("NUMERO_TABELA")).SetAsInteger(5);
        EXPECT_FALSE(posta(q));
        q->FieldByName(QStringLiteral("NUMERO_TABELA")).SetAsInteger(2);
        p->DBGrid17ColExit(p->DBGrid17->Columns().at(2));
        EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO_TABELA")).AsString(), "TABELA ATACADO");
        p->DBGrid17ColExit(p->DBGrid17->Columns().last());
        EXPECT_EQ(q->State(), DataSetState::Browse);
        EXPECT_EQ(valor("SELECT sequencial_tabela_preco FROM kavro_ven.secao_comercial_cliente WHERE id_secao_comercial = 7352"),
                  "7351");
        // Leaving the last column of a stored row starts a new one.
        p->DBGrid17ColExit(p->DBGrid17->Columns().last());
        EXPECT_EQ(q->State(), DataSetState::Insert);
        q->Cancel();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// --- Commercial information -------------------------------------------------------------------------

TEST_F(ClientePreferenciasTest, TheServiceTypeFillsItsItemAndTheChannelFollowsTheTypes)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        auto *p = parte<InformacoesComerciaisCliente>(c);
        const auto texto = [&](const char *coluna) { return campo(c, coluna).AsString(); };
        // No customer type yet: the service type is refused.
        campo(c, "ID_TIPO_ATENDIMENTO").SetAsInteger(7351);
        mensagens.clear();
        EXPECT_FALSE(sai(p->edtTipoAtendimento));
        EXPECT_EQ(mensagens, QStringList{"É Necessário informar o Tipo de Cliente!"});
        campo(c, "CODIGO_TIPO_CLIENTE").SetAsInteger(10);
        EXPECT_TRUE(sai(p->edtTipoCliente));
        EXPECT_EQ(texto("DESCRICAO_TIPO_CLIENTE"), "SUPERMERCADO");
        EXPECT_TRUE(sai(p->edtTipoAtendimento));
        EXPECT_EQ(texto("DESCRICAO_TIPO_ATENDIMENTO"), "AUTO-SERVIÇO");
        EXPECT_EQ(texto("ID_CLIENTE_METRAGEM") + texto("DESCRICAO_CLIENTE_METRAGEM"), "7352ACIMA DE 100 M2");
        EXPECT_EQ(texto("DESCRICAO_CLIENTE_FUNCIONARIO"), "DE 11 A 50");
        EXPECT_EQ(texto("NIVEL"), "2");
        EXPECT_EQ(texto("BANDEJADO"), "1");
        EXPECT_EQ(texto("DESCRICAO_CANAL_VENDAS"), "CANAL SUPERMERCADOS");
        // The same service type again changes nothing the clerk chose since.
        campo(c, "ID_CLIENTE_METRAGEM").SetAsInteger(7351);
        EXPECT_TRUE(sai(p->edtTipoAtendimento));
        EXPECT_EQ(texto("ID_CLIENTE_METRAGEM"), "7351");
        // An area not allowed for the service type is refused.
        campo(c, "ID_CLIENTE_METRAGEM").SetAsInteger(7353);
        mensagens.clear();
        EXPECT_FALSE(sai(c->findChild<DBEdit *>(QStringLiteral("edtMetragem"))));
        EXPECT_EQ(mensagens, QStringList{"Metragem Cliente não Cadastrada para este Tipo de Atendimento!"});
        // The counter has a channel of its own for supermarkets.
        campo(c, "ID_TIPO_ATENDIMENTO").SetAsInteger(7352);
        EXPECT_TRUE(sai(p->edtTipoAtendimento));
        EXPECT_EQ(texto("DESCRICAO_CANAL_VENDAS"), "CANAL BALCÃO");
        EXPECT_EQ(texto("BANDEJADO"), "2");
        // A service type without items is told.
        campo(c, "ID_TIPO_ATENDIMENTO").SetAsInteger(7353);
        mensagens.clear();
        EXPECT_FALSE(sai(p->edtTipoAtendimento));
        EXPECT_EQ(mensagens, QStringList{"Itens do Tipo de Atendimento não Cadastrado!"});
        // Clearing the customer type clears the channel.
        campo(c, "CODIGO_TIPO_CLIENTE").Clear();
        EXPECT_TRUE(sai(p->edtTipoCliente));
        EXPECT_TRUE(campo(c, "ID_CANAL_VENDAS").IsNull());
        EXPECT_TRUE(campo(c, "DESCRICAO_CANAL_VENDAS").IsNull());
        EXPECT_TRUE(campo(c, "SEQUENCIAL_TIPO_CLIENTE").IsNull());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// A type that imposes its standard table replaces the customer's tables when
// the type changes, not when the same type is confirmed again; its customer
// neither adds nor deletes tables.
TEST_F(ClientePreferenciasTest, TheTypesStandardTableIsImposedOnlyWhenTheTypeChanges)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        auto *p = parte<InformacoesComerciaisCliente>(c);
        auto *t = parte<TabelasPrecoCliente>(c);
        const auto tabelas = [&] {
            return valor("SELECT string_agg(sequencial_tabela_preco || ':' || padrao, ',' ORDER BY sequencial_tabela_preco) "
                         "FROM kavro_fin.cliente_tabela_preco WHERE codigo_cliente = 7201");
        };
        EXPECT_EQ(tabelas(), "7201:1");
        campo(c, "CODIGO_TIPO_CLIENTE").SetAsInteger(20);
        EXPECT_TRUE(sai(p->edtTipoCliente));
        EXPECT_TRUE(c->V_UtilizaTabelaPrecoPadrao);
        EXPECT_EQ(tabelas(), "7352:1");
        EXPECT_EQ(t->Q_TabelaPreco->RecordCount(), 1);
        EXPECT_EQ(t->Q_TabelaPreco->FieldByName(QStringLiteral("DESCRICAO")).AsString(), "TABELA FRANQUIA");
        testsupport::execAdmin("INSERT INTO kavro_fin.cliente_tabela_preco VALUES (7399, 7201, 7351, 0)");
        EXPECT_TRUE(sai(p->edtTipoCliente));
        EXPECT_EQ(tabelas(), "7351:0,7352:1");
        const QString aviso = QStringLiteral("Atenção! O Tipo deste cliente utiliza Tabela de Preço Padrão, favor realizar a "
                                             "manutenção no Tipo de Cliente  20 - REDE FRANQUEADA");
        mensagens.clear();
        t->btnAdicionaTabelaPreco->Click();
        t->btnExcluiTabelaPreco->Click();
        EXPECT_EQ(mensagens, (QStringList{aviso, aviso}));
        EXPECT_EQ(tabelas(), "7351:0,7352:1");
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// --- Price tables and order categories ---------------------------------------------------------------

TEST_F(ClientePreferenciasTest, TheFirstPriceTableIsTheDefaultAndASecondDefaultIsRefused)
{
    detalhe(Filial, [&](TF_Entidade2_Cliente *c) {
        auto *t = parte<TabelasPrecoCliente>(c);
        Query *q = t->Q_TabelaPreco;
        EXPECT_TRUE(q->IsEmpty());
        escolhe(QStringLiteral("2"));
        t->btnAdicionaTabelaPreco->Click();
        // Neither a cancelled table nor one the customer has is offered.
        EXPECT_FALSE(oferecidos.contains(QStringLiteral("4")));
        oferecidos.clear();
        escolhe(QStringLiteral("1"));
        t->btnAdicionaTabelaPreco->Click();
        EXPECT_FALSE(oferecidos.contains(QStringLiteral("2")));
        janelaFilha = {};
        EXPECT_EQ(valor("SELECT string_agg(sequencial_tabela_preco || ':' || padrao, ',' ORDER BY sequencial_tabela_preco) "
                        "FROM kavro_fin.cliente_tabela_preco WHERE codigo_cliente = 7202"),
                  "7201:0,7351:1");
        // Ticking the second table's "Padrão" is refused; the row stays unposted.
        q->First();
        EXPECT_EQ(q->FieldByName(QStringLiteral("NUMERO_TABELA")).AsString(), "1");
        mensagens.clear();
        q->Edit();
        q->FieldByName(QStringLiteral("PADRAO")).SetAsInteger(1);
        EXPECT_EQ(mensagens, QStringList{"Atenção! Marque somente uma tabela de preço como padrão!"});
        EXPECT_EQ(q->State(), DataSetState::Edit);
        q->Cancel();
        resposta = ModalResult::Yes;
        t->btnExcluiTabelaPreco->Click();
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_tabela_preco WHERE codigo_cliente = 7202")), 1);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

TEST_F(ClientePreferenciasTest, OrderCategoriesRefuseAnInactiveOneAndShowTheirErrors)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        auto *t = parte<TabelasPrecoCliente>(c);
        int vezes = 0;
        janelaFilha = [&](Form *f) {
            auto *e = dynamic_cast<TF_Entidade2_ClienteCateg *>(f);
            if (!e)
                return ModalResult::Cancel;
            ++vezes;
            e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7263);
            mensagens.clear();
            // The inactive category: the save is refused and the window stays on its code.
            EXPECT_THROW(e->Grava(), Abort);
            EXPECT_EQ(mensagens, QStringList{"Atenção! Esta categoria está desativada!"});
            EXPECT_EQ(e->MainTable->State(), DataSetState::Insert);
            e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7261);
            e->MainTable->FieldByName(QStringLiteral("DEFAULT")).SetAsInteger(1);
            e->B_Grava->Click();
            return ModalResult::OK;
        };
        t->B_AdicionaCategoria->Click();
        EXPECT_EQ(vezes, 1);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString() << mensagens.join(u'|').toStdString();
        EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.categoria_pedido_cliente WHERE codigo_cliente = 7201 "
                        "AND sequencial_categoria_pedido = 7261 AND \"DEFAULT\" = 1"),
                  "1");
        // A failing write inside the window is shown, not swallowed.
        testsupport::execAdmin("ALTER TABLE kavro_ven.categoria_pedido_cliente ADD CONSTRAINT teste_uma_categoria "
                               "UNIQUE (codigo_cliente, sequencial_categoria_pedido)");
        janelaFilha = [&](Form *f) {
            auto *e = dynamic_cast<TF_Entidade2_ClienteCateg *>(f);
            if (!e)
                return ModalResult::Cancel;
            e->MainTable->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).SetAsInteger(7261);
            e->Grava();
            return ModalResult::OK;
        };
        erros.clear();
        t->B_AdicionaCategoria->Click();
        testsupport::execAdmin("ALTER TABLE kavro_ven.categoria_pedido_cliente DROP CONSTRAINT teste_uma_categoria");
        EXPECT_EQ(erros.size(), 1);
        erros.clear();
        janelaFilha = {};
        t->Q_Categoria_Pedido_Cliente->Close();
        t->Q_Categoria_Pedido_Cliente->Open();
        EXPECT_EQ(t->Q_Categoria_Pedido_Cliente->RecordCount(), 2);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // Deleting from an empty list tells so and opens no window.
    detalhe(Filial, [&](TF_Entidade2_Cliente *c) {
        dialogos.clear();
        mensagens.clear();
        parte<TabelasPrecoCliente>(c)->B_ExcluiCategoria->Click();
        EXPECT_EQ(mensagens, QStringList{"Não existe nenhum registro para ser excluído!"});
        EXPECT_TRUE(dialogos.isEmpty());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// --- Product lines and labels ----------------------------------------------------------------------

TEST_F(ClientePreferenciasTest, LinePreferencesShowTheirSifListAndLabelsOfferOnlyActiveFreeLayouts)
{
    // 60 refused codes: the list shows the first 250 characters.
    testsupport::execAdmin("INSERT INTO kavro_ven.restricao_sif_cliente SELECT 90000 + g, 7201, 100000 + g, 7281 "
                           "FROM generate_series(1, 60) g");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        auto *l = parte<LinhasEtiquetasCliente>(c);
        const QString sif = l->Q_Cliente_Linha->FieldByName(QStringLiteral("SIF_BLOQUEADO")).AsString();
        EXPECT_EQ(sif.size(), 250);
        EXPECT_TRUE(sif.startsWith(QStringLiteral("1234, 100001, 100002")));
        // The editor's SIF list: a code is required, and written at once.
        janelaFilha = [&](Form *f) {
            auto *e = dynamic_cast<TF_Entidade2_ClienteLinha *>(f);
            if (!e)
                return ModalResult::Cancel;
            e->B_AdicionaSIF->Click();
            mensagens.clear();
            EXPECT_FALSE(posta(l->Q_RestricaoSIFCliente));
            EXPECT_EQ(mensagens, QStringList{"Atenção! É necessário informar o Código SIF."});
            l->Q_RestricaoSIFCliente->FieldByName(QStringLiteral("CODIGO_SIF")).SetAsInteger(4321);
            EXPECT_TRUE(posta(l->Q_RestricaoSIFCliente));
            return ModalResult::OK;
        };
        l->b_modifica_linha->Click();
        janelaFilha = {};
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_ven.restricao_sif_cliente WHERE codigo_sif = 4321 "
                                       "AND id_linha_cliente = 7281 AND codigo_cliente = 7201")),
                  1);
        // Labels: neither the linked (7351), the inactive (7202) nor a non-label (7353).
        EXPECT_EQ(l->Q_Modelo_Etiqueta->RecordCount(), 1);
        QStringList etiquetas;
        janelaFilha = [&](Form *f) {
            if (f != TF_PesquisaGlobal)
                return ModalResult::Cancel;
            Query *q = TF_PesquisaGlobal->Query;
            for (q->First(); !q->Eof(); q->Next())
                etiquetas << q->Fields(0).AsString();
            q->First();
            return ModalResult::OK;
        };
        l->B_AdicionaEtiqueta->Click();
        janelaFilha = {};
        EXPECT_EQ(etiquetas, (QStringList{"7201", "7352"}));
        EXPECT_EQ(l->Q_Modelo_Etiqueta->RecordCount(), 2);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_etiqueta WHERE codigo_cliente = 7201")), 2);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // A new customer is stored before its first label is linked.
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        campo(c, "CODIGO_SITUACAO").SetAsInteger(1);
        janelaFilha = [&](Form *f) { return f == TF_PesquisaGlobal ? ModalResult::OK : ModalResult::Cancel; };
        parte<LinhasEtiquetasCliente>(c)->B_AdicionaEtiqueta->Click();
        janelaFilha = {};
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente_etiqueta WHERE codigo_cliente = 7206")), 1);
        EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_fin.cliente WHERE codigo_cliente = 7206")), 1);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_etiqueta WHERE codigo_cliente = 7206;"
                           "DELETE FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7206;"
                           "DELETE FROM kavro_fin.cliente WHERE codigo_cliente = 7206");
}

// --- CNAE ----------------------------------------------------------------------------------------------

TEST(PreferenciasClienteTest, TheFinalConsumerFlagByTheCustomersActivities)
{
    struct Caso {
        int atividades, revenda, consumidor;
    } casos[] = {{0, 0, 0}, {1, 0, 1}, {3, 0, 1}, {1, 1, 0}, {3, 1, 0}, {2, 2, 0}};
    for (const Caso &c : casos)
        EXPECT_EQ(ConsumidorFinalPelasAtividades(c.atividades, c.revenda), c.consumidor) << c.atividades << "/" << c.revenda;
}

// Adding or removing an activity stores what the clerk typed first, then
// recomputes the flag and reads the customer again.
TEST_F(ClientePreferenciasTest, AnActivityKeepsTheUnsavedEditsAndRecomputesTheFinalConsumer)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET atualiza_consumidor_final = 1");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        auto *p = parte<CNAECliente>(c);
        campo(c, "CONTATO").SetAsString(QStringLiteral("MARCOS"));
        escolhe(QStringLiteral("4711302"));
        p->B_AddCNAE->Click();
        EXPECT_FALSE(oferecidos.contains(QStringLiteral("4639701")));
        janelaFilha = {};
        EXPECT_EQ(valor("SELECT contato FROM kavro_fin.cliente WHERE codigo_cliente = 7201"), "MARCOS");
        EXPECT_EQ(campo(c, "CONTATO").AsString(), "MARCOS");
        EXPECT_TRUE(c->Editando());
        // A resale activity remains: no final consumer.
        EXPECT_EQ(campo(c, "CONSUMIDOR_FINAL").AsInteger(), 0);
        EXPECT_EQ(p->Q_CNAECliente->RecordCount(), 2);
        // Removing the last resale activity makes it one; removing the only one clears it.
        campo(c, "CARGO_CONTATO").SetAsString(QStringLiteral("GERENTE"));
        p->Q_CNAECliente->First();
        EXPECT_EQ(p->Q_CNAECliente->FieldByName(QStringLiteral("CODIGO_CNAE")).AsString(), "4639701");
        p->B_ExcluiCNAE->Click();
        EXPECT_EQ(campo(c, "CONSUMIDOR_FINAL").AsInteger(), 1);
        EXPECT_EQ(valor("SELECT cargo_contato FROM kavro_fin.cliente WHERE codigo_cliente = 7201"), "GERENTE");
        p->B_ExcluiCNAE->Click();
        EXPECT_EQ(campo(c, "CONSUMIDOR_FINAL").AsInteger(), 0);
        EXPECT_TRUE(p->Q_CNAECliente->IsEmpty());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET cargo_contato = NULL WHERE codigo_cliente = 7201");
    // With the configuration off the flag stays as it was.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET atualiza_consumidor_final = 0;"
                           "UPDATE kavro_fin.cliente SET consumidor_final = 1 WHERE codigo_cliente = 7201");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        escolhe(QStringLiteral("5611201"));
        parte<CNAECliente>(c)->B_AddCNAE->Click();
        janelaFilha = {};
        EXPECT_EQ(campo(c, "CONSUMIDOR_FINAL").AsInteger(), 1);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// --- Preference switches ----------------------------------------------------------------------------

TEST(PreferenciasClienteTest, WeekdaysAsStoredAndTheDaysKeyFilter)
{
    struct Caso {
        DiasSemana dias;
        const char *texto;
    } casos[] = {{{false, true, false, false, false, true, false}, ";1,5"},
                 {{false, true, false, true, false, true, false}, ";1,3,5"},
                 {{true, false, false, false, false, false, true}, ";0,6"},
                 {{}, ""}};
    for (const Caso &c : casos) {
        EXPECT_EQ(TextoDiasSemana(c.dias), QLatin1String(c.texto));
        EXPECT_EQ(DiasSemanaDoTexto(QLatin1String(c.texto)), c.dias);
    }
    EXPECT_EQ(DiasSemanaDoTexto(QStringLiteral(";9,2")), (DiasSemana{false, false, true, false, false, false, false}));
    for (QChar k : {QChar(u'0'), QChar(u'9'), QChar(u','), QChar(8), QChar(13)})
        EXPECT_TRUE(AceitaTeclaDiasPermitidos(k)) << int(k.unicode());
    for (QChar k : {QChar(u';'), QChar(u'a'), QChar(u' '), QChar(u'-'), QChar(u'.')})
        EXPECT_FALSE(AceitaTeclaDiasPermitidos(k)) << int(k.unicode());
    EXPECT_TRUE(DiasPermitidosDigitaveis(QStringLiteral("5,10,20")));
    EXPECT_FALSE(DiasPermitidosDigitaveis(QStringLiteral("5;10")));
}

TEST_F(ClientePreferenciasTest, TheSwitchesOfDueDaysPisCofinsAndIcmsSt)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        auto *o = parte<OpcoesCliente>(c);
        o->chkDiasFixos->setChecked(true);
        o->chkDiasFixos->OnClick(o->chkDiasFixos);
        EXPECT_TRUE(o->grbDiasFixos->isEnabled());
        campo(c, "TIPO_DIAS_PERMITIDOS").SetAsString(QStringLiteral("S"));
        o->rdgTipoMesClick(nullptr);
        EXPECT_FALSE(o->edtDiasPermitidos->isEnabled());
        EXPECT_TRUE(o->rdgDiasSemana->isEnabled());
        o->DiasSemana[1]->click();
        o->DiasSemana[5]->click();
        EXPECT_EQ(campo(c, "DIAS_SEMANA_PERMITIDOS").AsString(), ";1,5");
        o->DiasSemana[1]->click();
        o->DiasSemana[5]->click();
        EXPECT_TRUE(campo(c, "DIAS_SEMANA_PERMITIDOS").IsNull());
        campo(c, "TIPO_DIAS_PERMITIDOS").SetAsString(QStringLiteral("M"));
        o->rdgTipoMesClick(nullptr);
        EXPECT_TRUE(o->edtDiasPermitidos->isEnabled());
        EXPECT_FALSE(o->rdgDiasSemana->isEnabled());
        o->chkDiasFixos->setChecked(false);
        o->chkDiasFixos->OnClick(o->chkDiasFixos);
        EXPECT_FALSE(o->grbDiasFixos->isEnabled());
        // Unchecking both PIS/COFINS boxes on "Suframa" empties and disables the rates.
        c->PageControl1->SetActivePage(c->Aba(AbaCliente::Suframa));
        o->DBCheckBox7->setChecked(true);
        campo(c, "ALIQUOTA_PIS").SetAsFloat(1.65);
        o->DBCheckBox7->OnClick(o->DBCheckBox7);
        EXPECT_TRUE(o->DBNumEdit1->isEnabled());
        o->DBCheckBox7->setChecked(false);
        o->DBCheckBox7->OnClick(o->DBCheckBox7);
        EXPECT_FALSE(o->DBNumEdit1->isEnabled());
        EXPECT_TRUE(campo(c, "ALIQUOTA_PIS").IsNull());
        // ICMS ST: the reason only with the box; unchecking resets it to 0.
        o->DBCkB_Calcula_Icmsst_Antecipado->setChecked(true);
        o->DBCkB_Calcula_Icmsst_Antecipado->OnClick(nullptr);
        EXPECT_TRUE(o->RdG_MotivoAntecipacaoICMSST->isEnabled());
        campo(c, "MOTIVO_ICMSST_ANTECIPADO").SetAsInteger(1);
        o->DBCkB_Calcula_Icmsst_Antecipado->setChecked(false);
        o->DBCkB_Calcula_Icmsst_Antecipado->OnClick(nullptr);
        EXPECT_FALSE(o->RdG_MotivoAntecipacaoICMSST->isEnabled());
        EXPECT_EQ(campo(c, "MOTIVO_ICMSST_ANTECIPADO").AsInteger(), 0);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

// An integrated customer keeps its export; a queued one has its entries
// cancelled as the box changes, and its ECF discount becomes 0.
TEST_F(ClientePreferenciasTest, ThePointOfSaleExportGuard)
{
    testsupport::execAdmin("INSERT INTO kavro_pdv.parametro_empresa VALUES (1)");
    detalhe(Filial, [&](TF_Entidade2_Cliente *c) {
        auto *o = parte<OpcoesCliente>(c);
        EXPECT_FALSE(o->edtDescontoVendaECF->isReadOnly());
        mensagens.clear();
        c->cbExportarParaModuloPDV->click();
        EXPECT_EQ(mensagens, QStringList{"Este cliente já foi integrado no módulo PDV e esta opção não poderá ser alterada!"});
        EXPECT_TRUE(c->cbExportarParaModuloPDV->isChecked());
        EXPECT_EQ(campo(c, "EXPORTAR_MODULO_PDV").AsInteger(), 1);
        EXPECT_EQ(campo(c, "DESCONTO_VENDA_ECF").AsFloat(), 2.5);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // Only queued: the entries are cancelled, the discount zeroed and the save goes through.
    testsupport::execAdmin("UPDATE kavro_pdv.tabela_exportar_ponto_venda SET situacao_integracao = 'P' WHERE id_tabela_exportar_ponto_venda = 7351;"
                           "INSERT INTO kavro_pdv.tabela_exportar_ponto_venda VALUES (7353, 7352, 'P', NULL, NULL)");
    detalhe(Filial, [&](TF_Entidade2_Cliente *c) {
        auto *o = parte<OpcoesCliente>(c);
        mensagens.clear();
        c->cbExportarParaModuloPDV->click();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        EXPECT_FALSE(c->cbExportarParaModuloPDV->isChecked());
        EXPECT_EQ(campo(c, "DESCONTO_VENDA_ECF").AsFloat(), 0);
        EXPECT_TRUE(o->edtDescontoVendaECF->isReadOnly());
        // The customer's entry is cancelled by the user, the product's entry (7353) is not.
        EXPECT_EQ(valor("SELECT usuario_cancelamento IS NOT NULL AND data_cancelamento IS NOT NULL "
                        "FROM kavro_pdv.tabela_exportar_ponto_venda WHERE id_tabela_exportar_ponto_venda = 7351"),
                  "True");
        EXPECT_EQ(valor("SELECT data_cancelamento IS NULL FROM kavro_pdv.tabela_exportar_ponto_venda "
                        "WHERE id_tabela_exportar_ponto_venda = 7353"),
                  "True");
        EXPECT_EQ(valor("SELECT usuario_cancelamento FROM kavro_pdv.tabela_exportar_ponto_venda "
                        "WHERE id_tabela_exportar_ponto_venda = 7352"),
                  "ANA");
        EXPECT_TRUE(c->GravaCliente());
        c->qryCliente->Edit();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

} // namespace
