/*
 * Exercises the customer window of an entity and the rule functions behind it, against a real test
 * database. Two tests call the rules directly. The others go through the fixture's detalhe, which
 * opens the window for an entity and hands it to a lambda; the lambda acts on fields and controls
 * and returns a modal result. What the window says or opens is collected in mensagens, titulos and
 * dialogos, while resposta and respostaDialogo supply the answers, so these must be cleared or set
 * before the step being checked. Configuration and rights changed through execAdmin live in the
 * shared database, so each such test puts them back at its end.
 */
#include "entities/core/JanelasPapeis.h"
#include "entities/core/RegrasCliente.h"
#include "entities/core/U_Entidade2_Cliente.h"
#include "entities/core/U_Entidade2_Cliente_Campos.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include "entities/core/tests/ClienteFixture.h"

#include <QTest>

#include <functional>

namespace {

// The window's control bound to a column of the customer row (null: none).
QWidget *controle(TF_Entidade2_Cliente *c, const char *coluna)
{
    // The cast goes sideways from QWidget to DataControl and gives null for plain widgets, which
    // are skipped. The data set is compared as well as the column, since a control bound to
    // another query may carry the same column name. If two controls show one column, the first in
    // child order is returned.
    for (QWidget *w : c->findChildren<QWidget *>())
        if (auto *d = dynamic_cast<DataControl *>(w);
            d && d->GetDataSet() == c->qryCliente && d->DataField().compare(QLatin1String(coluna), Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Types the text over the edit's, as the clerk does, and leaves it (the field takes it).
void digita(DBEdit *e, const char *texto)
{
    // The old text is selected and deleted first, so the result does not depend on what the row
    // held, and an empty argument would leave the edit blank.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromUtf8(texto));
    // Typing alone changes only the edit. CommitText hands the text to the field without moving
    // the focus, so several fields can be filled in a row before a save.
    e->CommitText();
}

// Whether the widget lies on the page (a tab sheet of the window).
bool naPagina(const QWidget *w, const QWidget *pagina)
{
    // The walk starts at the widget itself, so a page lies on itself, and a null widget gives
    // false. Only parentage counts: a control on a tab that is not in front is still found on its
    // page.
    for (; w; w = w->parentWidget())
        if (w == pagina)
            return true;
    return false;
}

TEST(RegrasClienteTest, WhichTabsShow)
{
    using enum AbaCliente;
    // Each case names only the tabs it is about. A tab in neither set is not checked, so "other
    // business" says nothing but that the farming tab stays hidden. The configuration is filled by
    // position: dependants, supplier information, credit approval, line of business, point of
    // sale.
    struct Caso {
        const char *nome;
        ConfigAbasCliente config;
        QSet<AbaCliente> mostradas, escondidas;
    } casos[] = {
        {"plain", {}, {DadosPessoais, Enderecos, Preferencias, Rede, Bloqueios, Observacoes},
         {Credito, Dependentes, Informacoes, PropriedadesRurais, ECF, FamiliaGrupo}},
        {"dependants and supplier information", {QStringLiteral("1"), QStringLiteral("1"), 0, {}, false},
         {Dependentes, Informacoes}, {Credito, FamiliaGrupo}},
        {"credit approval", {{}, {}, 1, {}, false}, {Credito}, {Dependentes, FamiliaGrupo}},
        {"farming", {{}, {}, 0, QStringLiteral("AGRI"), false}, {PropriedadesRurais}, {ECF}},
        {"other business", {{}, {}, 0, QStringLiteral("Comércio de grãos"), false}, {}, {PropriedadesRurais}},
        {"point of sale", {{}, {}, 0, {}, true}, {ECF}, {PropriedadesRurais}},
        {"everything", {QStringLiteral("1"), QStringLiteral("1"), 1, QStringLiteral("AGRI"), true},
         {Credito, Dependentes, Informacoes, PropriedadesRurais, ECF}, {FamiliaGrupo}},
    };
    for (const Caso &c : casos) {
        // The rule works from the configuration value alone, without window or database, so the
        // cases need no set-up. FamiliaGrupo stays hidden even in "everything", where each setting
        // is on.
        const QSet<AbaCliente> v = AbasVisiveis(c.config);
        for (AbaCliente a : c.mostradas)
            EXPECT_TRUE(v.contains(a)) << c.nome << " tab " << int(a);
        for (AbaCliente a : c.escondidas)
            EXPECT_FALSE(v.contains(a)) << c.nome << " tab " << int(a);
    }
    // The sizes pin the two tables of tabs and inner pages. Adding or removing an entry must
    // change these numbers too, which makes such a change a deliberate one.
    EXPECT_EQ(AbasCliente().size(), 20u);
    EXPECT_EQ(PaginasPreferencias().size(), 9u);
}

TEST(RegrasClienteTest, OwnerAndAgentAreAskedOfEntitiesRegisteredAfterTheFifthOfJanuary2004)
{
    // The limit goes by the day, not the hour: 18:00 on 5 January 2004 is still exempt, while the
    // start of 6 January is not. Comparing the full date and time with midnight of the 5th would
    // wrongly include the middle case.
    EXPECT_FALSE(ExigeProprietarioAgente(DateTime::fromDate(2003, 6, 10)));
    EXPECT_FALSE(ExigeProprietarioAgente(DateTime::fromDateTime(2004, 1, 5, 18, 0, 0)));
    EXPECT_TRUE(ExigeProprietarioAgente(DateTime::fromDate(2004, 1, 6)));
}

TEST_F(ClienteTest, TheShownTabsFollowTheConfigurationAndTheLineOfBusiness)
{
    // Reads the state from the page control rather than from the rule, so the comparison below
    // shows that the window really applied what AbasVisiveis returned. Each tab of the table is
    // looked up by its page's index, and the result is a set because the order does not matter.
    const auto visiveis = [](TF_Entidade2_Cliente *c) {
        QSet<AbaCliente> v;
        for (const DadosAbaCliente &a : AbasCliente())
            if (c->PageControl1->isTabVisible(c->PageControl1->indexOf(c->Aba(a.Aba))))
                v << a.Aba;
        return v;
    };
    // Both sets are filled inside the lambdas and compared only after the configuration has been
    // put back.
    QSet<AbaCliente> antes, depois;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        antes = visiveis(c);
        return ModalResult::Cancel;
    });
    // These three statements switch on four of the settings: dependants and credit approval, the
    // farming line of business, and the point of sale, which is on when the company has a
    // parameter row. Supplier information is left alone, hence the empty second value in the
    // expected configuration.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET controla_dependente = '1', aprovacao_limite_credito = 1");
    testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'AGRI' WHERE codigo_empresa = 1");
    testsupport::execAdmin("INSERT INTO kavro_pdv.parametro_empresa VALUES (1)");
    // A question about saving is answered No, so this opening, which is only there to look at the
    // tabs, stores nothing.
    resposta = ModalResult::No;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        depois = visiveis(c);
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET controla_dependente = '0', aprovacao_limite_credito = 0");
    testsupport::execAdmin("UPDATE kavro_fis.empresa SET ramo_atividade = 'Agronegócio' WHERE codigo_empresa = 1");
    testsupport::execAdmin("DELETE FROM kavro_pdv.parametro_empresa");
    // With the database as it was found, the window must agree with an empty configuration, which
    // shows that the tabs added in the second opening come from the changes alone.
    EXPECT_EQ(antes, AbasVisiveis({}));
    EXPECT_EQ(depois, AbasVisiveis({QStringLiteral("1"), {}, 1, QStringLiteral("AGRI"), true}));
    EXPECT_TRUE(depois.contains(AbaCliente::PropriedadesRurais));
}

TEST_F(ClienteTest, ANewCustomerRowTakesTheEntityAndTheDefaults)
{
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        EXPECT_EQ(c->qryCliente->State(), DataSetState::Insert);
        // The list mixes values taken over from the entity, such as name, document and address,
        // with fixed defaults. All are compared as text, so an empty string stands for a column
        // left null: CODIGO_CLIENTE has no value until the first save gives it one. The daily
        // interest is written with a decimal comma.
        const std::pair<const char *, const char *> esperados[] = {
            {"ID_ENTIDADE", "7206"}, {"TIPO_PESSOA", "J"}, {"RAZAO_SOCIAL", "EMPÓRIO NOVO CLIENTE LTDA"},
            {"NOME_FANTAZIA", "NOVO CLIENTE"}, {"CGC", "94.555.666/0001-50"}, {"INSCRICAO_ESTADUAL", "110.555.666.777"},
            {"CEP", "86010-190"}, {"CEP_COBRANCA", "86010-190"}, {"ENDERECO_COBRANCA", "AVENIDA PARANÁ"},
            {"CNPJ_COBRANCA", "94.555.666/0001-50"}, {"CONTATO", "PAULO"}, {"ESPECIE_PAGAMENTO", "CO"},
            {"TIPO_TROCA", "CH"}, {"ORIGEM", "C"}, {"QUEBRA_NOTA_ITENS", "0"}, {"QUEBRA_NOTA_LINHA", "0"},
            {"BLOQUEIO_AUTOMATICO", "1"}, {"INCLUIR_TAXA_ADICIONAL", "0"}, {"EXPORTAR_MODULO_PDV", "0"},
            {"COBRAR_FRETE_VENDA", "0"}, {"UTILIZA_PARAMETRO_EXPORTACAO", "1"}, {"STATUS_COMPRA", "1"},
            {"FORMA_ANALISE_CREDITO", "1"}, {"PERCENTUAL_MORA_DIARIA", "0,0333"}, {"CODIGO_CLIENTE", ""},
            {"TOTAL_ITENS_QUEBRA", ""}, {"INFO_SITUACAO", "Pendente"}};
        for (const auto &[coluna, texto] : esperados)
            EXPECT_EQ(campo(c, coluna).AsString(), QString::fromUtf8(texto)) << coluna;
        // The time is held as a fraction of a day, so eight in the morning is 8/24, about 0.3333,
        // and multiplying by 24 gives 8 again. The tolerance absorbs the rounding of that
        // fraction.
        EXPECT_NEAR(campo(c, "COMPRA_SEG_HORARIO").AsFloat() * 24, 8.0, 1e-9);
        EXPECT_EQ(campo(c, "DATA_CADASTRO").AsDateTime(), DateTime::today());
        // A new customer: the situation and the region are open.
        EXPECT_TRUE(c->DBESITUACAO->isEnabled());
        EXPECT_TRUE(c->dbeRegiaoVenda->isEnabled());
        EXPECT_TRUE(c->B_Grava->Enabled());
        // Cancelling drops the row being inserted, so the entity still has no customer when the
        // next opening asks for a new one.
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });

    // Invoices split by item count where billing is computed by method C.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = 'METODO_C'");
    // The setting is read when the window opens, so a second opening is needed. The same column
    // was 0 in the first one, which shows that the billing method alone turns it to 1.
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        EXPECT_EQ(campo(c, "QUEBRA_NOTA_ITENS").AsString(), "1");
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = NULL");
}

TEST_F(ClienteTest, AnotherOriginAndAnInactiveEntityAreReadOnlyWithOnlySair)
{
    for (int entidade : {OutraOrigem, Inativa}) {
        // The loop shares one message list, so it is emptied before each entity; otherwise a
        // message from the first would be blamed on the second.
        mensagens.clear();
        detalhe(entidade, [&](TF_Entidade2_Cliente *c) {
            EXPECT_FALSE(c->Editavel()) << entidade;
            EXPECT_FALSE(c->B_Grava->Enabled()) << entidade;
            EXPECT_TRUE(c->B_Sair->Enabled()) << entidade;
            // Either state will do, because the situation can be locked by disabling the edit as
            // well as by making it read-only.
            EXPECT_TRUE(c->DBESITUACAO->isReadOnly() || !c->DBESITUACAO->isEnabled()) << entidade;
            EXPECT_TRUE(c->dbeContato->isReadOnly()) << entidade;
            EXPECT_FALSE(c->sbPesquisaRegiao->isEnabled()) << entidade;
            EXPECT_FALSE(c->DBCkbOrgaoPublico->isEnabled()) << entidade;
            // A read-only customer is never put into edit, unlike the editable one below, which
            // opens directly in the Edit state. That is why Sair can close here without a
            // question.
            EXPECT_FALSE(c->Editando()) << entidade;
            // F3 on a look-up whose button is off opens nothing.
            QTest::keyClick(c->DBEdit19, Qt::Key_F3);
            c->B_Sair->Click();
            EXPECT_FALSE(c->isVisible()) << entidade; // closes without asking
            return ModalResult::Cancel;
        });
        // Checked after detalhe has returned, so messages told while the window was closing count
        // too.
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        EXPECT_TRUE(dialogos.isEmpty());
    }
    // The counterpart: an editable customer, to show that the locks above come from the entity and
    // are not the window's normal state. The row is already in edit when the lambda gets it, so it
    // has to be cancelled before leaving.
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EXPECT_TRUE(c->Editavel());
        EXPECT_FALSE(c->dbeContato->isReadOnly());
        EXPECT_EQ(c->qryCliente->State(), DataSetState::Edit);
        // An existing customer's situation is locked; ANA may change the region.
        EXPECT_FALSE(c->DBESITUACAO->isEnabled());
        EXPECT_TRUE(c->sbPesquisaRegiao->isEnabled());
        EXPECT_FALSE(c->DBEdit5->isEnabled());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

TEST_F(ClienteTest, TheSalesRegionRightAndF3WithTheButtonDisabled)
{
    // First with the rights in place, so that the read-only state found later can only come from
    // the two updates below.
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EXPECT_FALSE(c->dbeCNPJMatriz->isReadOnly());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // Without the right of the entity set-up the head-office CNPJ is read-only.
    testsupport::execAdmin("UPDATE kavro_ven.item_setup_entidade SET altera_cnpj_matriz = 0 WHERE id_setup_entidade = 1");
    // The two rights live in different places: the head-office CNPJ depends on the entity set-up,
    // the sales region on the employee's own row.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_regiao_venda = 0 WHERE username = 'ANA'");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EXPECT_TRUE(c->dbeCNPJMatriz->isReadOnly());
        EXPECT_FALSE(c->VerificaAlteracaoRegiaoVenda());
        EXPECT_FALSE(c->sbPesquisaRegiao->isEnabled());
        // The key is sent to the edit although its button is off. The shortcut has to follow the
        // button, or the keyboard would get round the missing right.
        QTest::keyClick(c->dbeRegiaoVenda, Qt::Key_F3);
        EXPECT_TRUE(dialogos.isEmpty());
        // The other look-ups' F3 opens their dialog.
        QTest::keyClick(c->DBEdit19, Qt::Key_F3);
        // The whole list is compared, so this also shows that the key pressed in the region field
        // added no dialog of its own.
        EXPECT_EQ(dialogos, QStringList{QStringLiteral("TF_PesquisaGlobal5")});
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // A new customer may take a region all the same.
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        // The right is still 0 here. VerificaAlteracaoRegiaoVenda lets a row being inserted
        // through because nothing is being changed yet; the right guards only the region of a
        // customer already stored.
        EXPECT_TRUE(c->VerificaAlteracaoRegiaoVenda());
        EXPECT_TRUE(c->sbPesquisaRegiao->isEnabled());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // Later openings count on both rights being granted, so they are set again once the last
    // window is closed.
    testsupport::execAdmin("UPDATE kavro_rh.funcionario SET alterar_regiao_venda = 1 WHERE username = 'ANA'");
    testsupport::execAdmin("UPDATE kavro_ven.item_setup_entidade SET altera_cnpj_matriz = 1 WHERE id_setup_entidade = 1");
}

TEST_F(ClienteTest, TheLookUpExitCheckOfEachMember)
{
    struct Caso {
        const char *coluna;
        const char *codigo;
        const char *descricao; // after the exit
        const char *mensagem;  // shown, or empty
        // Null means that the code must still be what was set, since the check falls back to
        // codigo. An unknown region 999, for example, loses its description but keeps its number.
        const char *codigoDepois = nullptr; // the code after the exit, when it changes
    } casos[] = {
        {"SEQUENCIAL_REGIAO_VENDA", "7202", "INTERIOR PAULISTA", ""},
        {"SEQUENCIAL_REGIAO_VENDA", "999", "", ""},
        {"CODIGO_SITUACAO", "3", "EM ANÁLISE", ""},
        {"CODIGO_SETOR_ENTREGA", "20", "SETOR ZONA SUL", ""},
        {"CODIGO_SETOR_ENTREGA", "77", "", ""},
        {"ID_CIDADE_REGIAO", "7201", "CAMPINAS - SP - Km Rota 95", ""},
        {"ID_CIDADE_REGIAO", "555", "", "ATENÇÃO! Rota não localizado, por favor verifique!", "555"},
        {"ID_CIDADE_REGIAO", "0", "", ""},
        // A registration type ANA may not choose in the search is still described.
        {"CODIGO_TIPO_CADASTRO", "3", "DISTRIBUIDOR", ""},
        {"ID_TIPO_TABELA", "7202", "VAREJO", ""},
        {"ID_TIPO_FATURAMENTO", "7202", "ANTECIPADO", ""},
        {"ID_ARQUIVO_FATURAMENTO", "7201", "EDI PADRÃO", ""},
        {"ID_ARQUIVO_FATURAMENTO", "", "", ""},
        {"FORMA_ANALISE_CREDITO", "2", "BUREAU DE CRÉDITO", ""},
        {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", "7201", "ETIQUETA 10X5", ""},
        {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", "7202", "", "O Layout (7202) encontra-se inativo! Por favor, verifique! ", "7202"},
        {"LAYOUT_ETQ_CLIENTE_EXPEDICAO", "88", "", "Layout (88) inexistente! Por favor, verifique!", "88"},
        {"ID_LAYOUT_ARQUIVO_EXP_REC", "7201", "EXPEDIÇÃO PADRÃO", ""},
        {"ID_LAYOUT_ARQUIVO_EXP_REC", "7202", "",
         "O Layout Arquivo escolhido não está Ativo!  Por favor, verifique o Cadastro de Layout Arquivo Expedição/Recepção!", ""},
        {"ID_LAYOUT_ARQUIVO_EXP_REC", "7203", "",
         "O Layout Arquivo escolhido não é do Tipo \"Expedição\"!  Por favor, verifique o Cadastro de Layout Arquivo "
         "Expedição/Recepção!",
         ""},
        {"ID_LAYOUT_ARQUIVO_EXP_REC", "99", "", "O Layout Arquivo escolhido não existe ou ainda não foi cadastrado!", ""},
    };
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        for (const Caso &k : casos) {
            // Each case begins from a reset row, so a code left by one look-up cannot influence
            // the next.
            reinicia(c);
            mensagens.clear();
            const PesquisaCliente *p = PesquisaClienteDaColuna(QLatin1String(k.coluna));
            EXPECT_NE(p, nullptr) << k.coluna;
            DBEdit *edit = c->EditPesquisa(QLatin1String(k.coluna));
            // A marker is put in the description first. Without it, an expected empty text would
            // pass even if the exit did nothing; with it, region 999 must turn "ANTERIOR" into an
            // empty string, and region 7202 must replace it by "INTERIOR PAULISTA".
            campo(c, p->ColunaDescricao).SetAsString(QStringLiteral("ANTERIOR"));
            if (*k.codigo)
                campo(c, k.coluna).SetAsString(QLatin1String(k.codigo));
            else
                campo(c, k.coluna).Clear();
            // The exit handler is called directly, without moving the focus. It may end with Abort
            // once it has told the user something, so the exception is accepted, but only in rows
            // that expect a message. A silent look-up that aborts fails the test.
            try {
                edit->OnExit(edit);
            } catch (const Abort &) {
                EXPECT_TRUE(*k.mensagem) << k.coluna << " " << k.codigo;
            }
            EXPECT_EQ(campo(c, p->ColunaDescricao).AsString(), QString::fromUtf8(k.descricao)) << k.coluna << " " << k.codigo;
            // Joining the list makes one comparison cover both text and count: a second message
            // would appear after a bar, and an unexpected one would differ from the empty string.
            EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(k.mensagem)) << k.coluna << " " << k.codigo;
            EXPECT_EQ(campo(c, k.coluna).AsString(), QLatin1String(k.codigoDepois ? k.codigoDepois : k.codigo))
                << k.coluna << " " << k.codigo;
        }
        // A search's choice is written into the code and described.
        reinicia(c);
        // From here the dialogs are answered with OK, so that a search ends with a choice instead
        // of being given up.
        respostaDialogo = ModalResult::OK;
        for (const char *coluna : {"SEQUENCIAL_REGIAO_VENDA", "CODIGO_SETOR_ENTREGA"}) {
            // The code is emptied before the button is pressed, so a value found afterwards must
            // have been written by the search.
            campo(c, coluna).Clear();
            c->BotaoPesquisa(QLatin1String(coluna))->Click();
            EXPECT_FALSE(campo(c, coluna).IsNull()) << coluna;
            EXPECT_FALSE(campo(c, PesquisaClienteDaColuna(QLatin1String(coluna))->ColunaDescricao).AsString().isEmpty())
                << coluna;
        }
        // Back to Cancel, so that no later dialog in this test makes a choice.
        respostaDialogo = ModalResult::Cancel;
        // An unknown region typed by hand is saved as typed.
        reinicia(c);
        // The look-up finds no region 999 and tells the user nothing, as in the table above, and
        // the save does not refuse it either. Region codes are therefore not guaranteed to have a
        // description.
        campo(c, "SEQUENCIAL_REGIAO_VENDA").SetAsInteger(999);
        c->dbeRegiaoVenda->OnExit(c->dbeRegiaoVenda);
        EXPECT_TRUE(c->GravaCliente());
        return ModalResult::Cancel;
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT sequencial_regiao_venda FROM kavro_fin.cliente WHERE id_entidade = 7201")), "999");
    // This save went into the database for good, so the region of the shared customer is put back
    // by hand.
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET sequencial_regiao_venda = 7201 WHERE id_entidade = 7201");
}

TEST_F(ClienteTest, TheShippingFileLayoutFollowsItsEmailBox)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // The starting state is checked first, because the clicks below toggle the box: the test
        // relies on it being off when the window opens.
        EXPECT_FALSE(c->DBEdit_LayoutExpedicao->isEnabled());
        EXPECT_FALSE(c->btn_LayoutExpedicao->isEnabled());
        c->DBCHK_enviaemail->click();
        // The value is in the field as soon as the box is clicked, without leaving the control,
        // and the edit and its button follow in the same step.
        EXPECT_EQ(campo(c, "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL").AsString(), "1");
        EXPECT_TRUE(c->DBEdit_LayoutExpedicao->isEnabled());
        EXPECT_TRUE(c->btn_LayoutExpedicao->isEnabled());
        c->DBCHK_enviaemail->click();
        EXPECT_FALSE(c->btn_LayoutExpedicao->isEnabled());
        // "Cadastrar Tipo de Tabela" opens the price-table types.
        c->b_cad_tipo_tabela->Click();
        EXPECT_EQ(dialogos.size(), 1);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

TEST_F(ClienteTest, TheRecordRulesOfTheSave)
{
    // Message and outcome are separate because they do not always go together: a registration type
    // chosen without the right is told to the user, yet the save succeeds.
    struct Caso {
        const char *nome;
        // Each function changes only the columns its rule looks at, on a row that can otherwise be
        // saved, so a refusal can be put down to that one rule.
        std::function<void(TF_Entidade2_Cliente *)> prepara;
        const char *mensagem; // empty: saved without a message
        bool grava;
    } casos[] = {
        {"situation missing", [](auto *c) { campo(c, "CODIGO_SITUACAO").Clear(); },
         "Atenção! Informe o campo Situação na aba Dados Pessoais.", false},
        {"split at the maximum",
         [](auto *c) {
             // The limit of 50 is inclusive: with the split switched on, 50 items are saved
             // without a message and 51, in the next case, are refused.
             campo(c, "QUEBRA_NOTA_ITENS").SetAsInteger(1);
             campo(c, "TOTAL_ITENS_QUEBRA").SetAsInteger(50);
         },
         "", true},
        {"split beyond the maximum",
         [](auto *c) {
             campo(c, "QUEBRA_NOTA_ITENS").SetAsInteger(1);
             campo(c, "TOTAL_ITENS_QUEBRA").SetAsInteger(51);
         },
         "O total de itens para quebra da Nota Fiscal não pode ultrapassar 50!", false},
        {"unknown registration type", [](auto *c) { campo(c, "CODIGO_TIPO_CADASTRO").SetAsInteger(99); },
         "Tipo Cadastro não encontrado!", false},
        {"registration type without the right", [](auto *c) { campo(c, "CODIGO_TIPO_CADASTRO").SetAsInteger(3); },
         "Você não possui Permissão para Alterar o Tipo Cadastro!", true},
        {"account of a higher level", [](auto *c) { campo(c, "CONTA").SetAsString(QStringLiteral("3.1")); },
         "A conta contábil não é do último nível !", false},
        {"inactive account", [](auto *c) { campo(c, "CONTA").SetAsString(QStringLiteral("1.1.20")); },
         "Conta Contábil informada está desativada!", false},
        {"unknown account", [](auto *c) { campo(c, "CONTA").SetAsString(QStringLiteral("9.9.99")); },
         "Conta Contábil não cadastrada!", false},
        {"last-level account", [](auto *c) { campo(c, "CONTA").SetAsString(QStringLiteral("3.5.01")); }, "", true},
        {"shipping file by e-mail without layout",
         [](auto *c) { campo(c, "ENVIAR_ARQUIVO_EXPEDICAO_EMAIL").SetAsInteger(1); },
         "Quando marcar o campo \"Enviar Arquivo da Expedição por e-mail no Faturamento\" é necessário informar o Layout! "
         "Por favor, verifique os campos na aba Preferências!",
         false},
        {"fixed days of the month missing",
         [](auto *c) {
             campo(c, "UTILIZA_DIAS_FIXOS_VENCIMENTO").SetAsInteger(1);
             campo(c, "TIPO_DIAS_PERMITIDOS").SetAsString(QStringLiteral("M"));
         },
         "É Necessário informar os dias de vencimento!", false},
        {"fixed week days missing",
         [](auto *c) {
             campo(c, "UTILIZA_DIAS_FIXOS_VENCIMENTO").SetAsInteger(1);
             campo(c, "TIPO_DIAS_PERMITIDOS").SetAsString(QStringLiteral("S"));
         },
         "É Necessário informar os dias da semana para o vencimento!", false},
    };
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // The cases run in order on the same stored customer, and those that save leave their
        // values behind. The 50 items of the second case and account 3.5.01 are still there at the
        // end, where the query after the window reads them.
        for (const Caso &k : casos) {
            reinicia(c);
            mensagens.clear();
            k.prepara(c);
            EXPECT_EQ(c->GravaCliente(), k.grava) << k.nome;
            // An account the save refuses is told again by its field's exit
            // once the focus the refusal gave it moves on.
            mensagens.removeAll(QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"));
            EXPECT_EQ(mensagens.join(u'|'), QString::fromUtf8(k.mensagem)) << k.nome;
            // A successful save takes the row out of edit, and a refused one keeps it there, so
            // that the user can correct the value instead of typing everything again.
            EXPECT_EQ(c->Editando(), !k.grava) << k.nome;
        }
        // Refused beyond the maximum: the count goes back to 0.
        reinicia(c);
        campo(c, "QUEBRA_NOTA_ITENS").SetAsInteger(1);
        // The count is part of the refusal: 51 is not left in the field but replaced by 0, so it
        // must be entered anew.
        campo(c, "TOTAL_ITENS_QUEBRA").SetAsInteger(51);
        EXPECT_FALSE(c->GravaCliente());
        EXPECT_EQ(campo(c, "TOTAL_ITENS_QUEBRA").AsString(), "0");

        // Freight charged only for modalities 0 and 3.
        for (int modalidade : {0, 3, 1, 2, 9}) {
            reinicia(c);
            mensagens.clear();
            // The charge is switched on in each round, since the modality matters only with it. Of
            // the five tried, only 0 and 3 may be saved; the others give one and the same message.
            campo(c, "COBRAR_FRETE_VENDA").SetAsInteger(1);
            campo(c, "CODIGO_MODALIDADE_FRETE").SetAsInteger(modalidade);
            const bool aceita = modalidade == 0 || modalidade == 3;
            EXPECT_EQ(c->GravaCliente(), aceita) << modalidade;
            EXPECT_EQ(mensagens.join(u'|'),
                      aceita ? QString() : QStringLiteral("Atenção! Só é permitido cobrar frete para as modalidades 0 e 3."))
                << modalidade;
        }
        // The accepted rounds stored the charge as 1. This last save switches it off again, so
        // that the freight rule does not weigh on later tests of this customer.
        reinicia(c);
        campo(c, "COBRAR_FRETE_VENDA").SetAsInteger(0);
        EXPECT_TRUE(c->GravaCliente());
        return ModalResult::Cancel;
    });
    // The registration type kept without the right, the account stored by its key.
    EXPECT_EQ(valor(QStringLiteral("SELECT id_tipo_cadastro || '/' || codigo_conta_contabil || '/' || total_itens_quebra "
                                   "FROM kavro_fin.cliente WHERE id_entidade = 7201")),
              "7201/6451/50");

    // Region required by billing method C; receiving hours by the sales parameter.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = 'METODO_C'");
    // Both requirements are switched on together, so the order of the two refusals below also
    // shows which check comes first: the region, then the receiving hours.
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET obriga_inf_horario_recebimento = 1 WHERE codigo_empresa = 1");
    detalhe(Filial, [&](TF_Entidade2_Cliente *c) {
        mensagens.clear();
        campo(c, "SEQUENCIAL_REGIAO_VENDA").Clear();
        EXPECT_FALSE(c->GravaCliente());
        // The refused row is still in edit, so the missing region is simply filled in and the save
        // tried again. Now it gets past the first check and stops at the second.
        campo(c, "SEQUENCIAL_REGIAO_VENDA").SetAsInteger(7202);
        EXPECT_FALSE(c->GravaCliente());
        // The second refusal also brings the tab with the missing field to the front, as its
        // message says.
        EXPECT_EQ(c->PageControl1->ActivePage(), c->Aba(AbaCliente::Preferencias));
        EXPECT_EQ(mensagens, (QStringList{QStringLiteral("É necessário incluir a região de venda"),
                                          QStringLiteral("Atenção! Informe o campo Horário Recebimento na aba Preferências.")}));
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = NULL");
    testsupport::execAdmin("UPDATE kavro_ven.parametros SET obriga_inf_horario_recebimento = 0 WHERE codigo_empresa = 1");
}

TEST_F(ClienteTest, TheFirstSaveGivesTheEntitysCodeAndOneRoleLink)
{
    // The entity must start without a link, or the count of one at the end would prove nothing.
    // ASSERT ends the test here at once, before the window stores anything.
    ASSERT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7206")), 0);
    detalhe(Novo, [&](TF_Entidade2_Cliente *c) {
        // The situation is the one thing a new row lacks for its first save, which refuses a
        // customer without it.
        campo(c, "CODIGO_SITUACAO").SetAsInteger(1);
        EXPECT_TRUE(c->GravaCliente());
        // The code was empty when the row was inserted. The save fills it with the entity's own
        // number, so both keys of this customer are 7206.
        EXPECT_EQ(campo(c, "CODIGO_CLIENTE").AsString(), "7206");
        // The first save left edit mode, so the row has to be reopened. The second save is the
        // point of the test: it must update the customer without adding another link to the
        // entity.
        c->qryCliente->Edit();
        campo(c, "CONTATO").SetAsString(QStringLiteral("PAULO ROBERTO"));
        EXPECT_TRUE(c->GravaCliente());
        c->B_Sair->Click();
        return ModalResult::Cancel;
    });
    // Committed by the entity window after the customer window.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM kavro_ven.relacionamento_entidade "
                                   "WHERE id_entidade = 7206 AND id_tipo_entidade = 101")),
              1);
    // The parts are joined with ||, which yields null if any of them is null, so every column has
    // to be filled. Situation code 1 appears as its key 7201, and the contact is the one from the
    // second save.
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo_cliente || '/' || contato || '/' || sequencial_situacao_cliente || '/' || "
                                   "inscricao_estadual || '/' || origem || '/' || data_cadastro FROM kavro_fin.cliente "
                                   "WHERE id_entidade = 7206")),
              QStringLiteral("7206/PAULO ROBERTO/7201/110.555.666.777/C/") + DateTime::today().toQDate().toString(Qt::ISODate));
    // Rows that refer to the entity or the customer are removed first and the customer last. Other
    // tests need this entity without a customer, to open the window on a new row.
    testsupport::execAdmin("DELETE FROM kavro_ven.relacionamento_entidade WHERE id_entidade = 7206");
    testsupport::execAdmin("DELETE FROM kavro_fin.ocorrencia_cliente WHERE codigo_cliente = 7206");
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente WHERE id_entidade = 7206");
}

TEST_F(ClienteTest, WriteErrorsAreToldByTheirConstraint)
{
    struct Caso {
        const char *nome;
        std::function<void(TF_Entidade2_Cliente *)> prepara;
        const char *mensagem;
        AbaCliente aba;
        // A null here skips the focus check, as for the situation, whose edit is disabled for a
        // stored customer and so cannot take the focus.
        const char *foco; // the field that takes the focus (the situation of a stored customer is locked)
    } casos[] = {
        {"situation of no code", [](auto *c) { campo(c, "CODIGO_SITUACAO").SetAsInteger(9); },
         "A situação do cliente não pode ser nula.", AbaCliente::DadosPessoais, nullptr},
        {"payment species", [](auto *c) { campo(c, "ESPECIE_PAGAMENTO").Clear(); },
         "A espécie de pagamento não pode estar indefinida.", AbaCliente::Preferencias, "ESPECIE_PAGAMENTO"},
        {"exchange type", [](auto *c) { campo(c, "TIPO_TROCA").Clear(); }, "O tipo de troca não pode estar indefinido.",
         AbaCliente::Preferencias, "TIPO_TROCA"},
    };
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // The transaction's number is kept, to be compared after the refused writes. The same
        // number at the end shows that the failures were undone within the entity window's
        // transaction and did not cost it its earlier work.
        const qint64 transacao = IdTransacaoAtual();
        for (const Caso &k : casos) {
            reinicia(c);
            mensagens.clear();
            titulos.clear();
            // Another tab is put in front before each save, so finding the expected tab active
            // means that the refusal brought it there.
            c->PageControl1->SetActivePage(c->Aba(AbaCliente::Rede));
            k.prepara(c);
            EXPECT_FALSE(c->GravaCliente()) << k.nome;
            EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(k.mensagem)}) << k.nome;
            EXPECT_EQ(titulos, QStringList{QStringLiteral("Mensagem")}) << k.nome;
            EXPECT_EQ(c->PageControl1->ActivePage(), c->Aba(k.aba)) << k.nome;
            if (k.foco) {
                EXPECT_NE(controle(c, k.foco), nullptr) << k.nome;
                // The window's own focusWidget is asked rather than the application's, so the
                // check holds even if the window is not the active one on the screen.
                EXPECT_EQ(c->focusWidget(), controle(c, k.foco)) << k.nome;
            }
            EXPECT_EQ(c->Editando(), true) << k.nome;
        }
        // Any other refusal: the general message with the server's.
        reinicia(c);
        mensagens.clear();
        // Thirty digits are more than the column takes, an error with no text of its own in the
        // window. Only the start of the message is compared, because what follows comes from the
        // server.
        campo(c, "SUFRAMA").SetAsString(QStringLiteral("123456789012345678901234567890"));
        EXPECT_FALSE(c->GravaCliente());
        EXPECT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens.value(0).startsWith(QStringLiteral("Erro durante a gravação dos dados.\r")))
            << mensagens.join(u'|').toStdString();
        // The refusals left the entity window's transaction usable and uncommitted.
        EXPECT_EQ(IdTransacaoAtual(), transacao);
        // PostgreSQL accepts no further command in a transaction after a failed one until it is
        // rolled back, at least to a savepoint. A save that works now, after several refusals,
        // shows that this was done.
        reinicia(c);
        EXPECT_TRUE(c->GravaCliente());
        return ModalResult::Cancel;
    });

    // The accounts by order category: the same category twice.
    const auto insere = [this] {
        // The key comes from a sequence, so two calls never collide on it. What repeats is the
        // pair of category 1 and customer 7201, and the second call must fail on that.
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("INSERT INTO kavro_ven.conta_categoria (sequencial_conta_categoria, "
                                     "sequencial_categoria_pedido, codigo_cliente) "
                                     "VALUES (nextval('kavro_ven.sq_conta_categoria'), 1, 7201)"));
        q.ExecSQL();
    };
    // The category has to exist before an account can name it. ON CONFLICT lets the row stay in
    // place when the test is run again on the same database.
    testsupport::execAdmin("INSERT INTO kavro_ven.categoria_pedido (sequencial_categoria_pedido, ativa) VALUES (1, 1) "
                           "ON CONFLICT DO NOTHING");
    // Both inserts run in one transaction of the test's own, so the rollback at the end also
    // removes the first, which succeeded.
    db->StartTransaction();
    insere();
    try {
        insere();
        ADD_FAILURE() << "the second category was accepted";
    } catch (const EDBEngineError &e) {
        // The raw database error is turned into the refusal a user would see, using the table of
        // errors that belongs to this child record. Text, title and kind are all checked, since
        // each comes out of that translation.
        const RecusaCliente r = RecusaDoErroGravacao(e, ErrosGravacaoContaCategoria());
        EXPECT_EQ(r.message(), "Esta Categoria de Entrada já está cadastrada.");
        EXPECT_EQ(r.Titulo, "Mensagem");
        EXPECT_EQ(r.Tipo, MsgDlgType::Warning);
    }
    db->Rollback();
}

TEST_F(ClienteTest, AStoredCustomerIsSavedEvenWhenALaterStepOnlyWarns)
{
    // A tab stores the customer before its child row: an unknown billing
    // postal code is a warning, the row is stored and the tab goes on.
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        const qint64 transacao = IdTransacaoAtual();
        campo(c, "CEP_COBRANCA").SetAsString(QStringLiteral("99999-999"));
        mensagens.clear();
        // True although a message was told: the caller, about to store a child row, must be able
        // to tell a warning from a refusal and go on.
        EXPECT_TRUE(c->GravaAntesDoFilho());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("CEP não encontrado!")});
        // The value is read while the transaction is still open, so this shows that the row was
        // written, not that it was committed. The commit is checked after the window has closed.
        EXPECT_EQ(valor(QStringLiteral("SELECT cep_cobranca FROM kavro_fin.cliente WHERE id_entidade = 7201")), "99999-999");
        EXPECT_EQ(c->qryCliente->State(), DataSetState::Browse);
        // "&Grava" keeps the window open after the warning, so it can be seen to.
        c->qryCliente->Edit();
        // The stored postal code is still unknown, so the same warning comes again, this time
        // through the button, and keeps it from closing the window.
        mensagens.clear();
        c->B_Grava->Click();
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("CEP não encontrado!")});
        // A refused head-office CNPJ stops before anything, and nothing commits.
        c->qryCliente->Edit();
        // The postal code is still unknown, yet only the CNPJ message appears: this check comes
        // before the rest and ends the save there.
        campo(c, "CGC_MATRIZ").SetAsString(QStringLiteral("99.999.999/9999-99"));
        mensagens.clear();
        c->B_Grava->Click();
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("CNPJ Matriz inválido! ")});
        // Same number and still open: neither the warned saves nor the refused one committed or
        // restarted the transaction, which belongs to the entity window.
        EXPECT_EQ(IdTransacaoAtual(), transacao);
        EXPECT_TRUE(db->InTransaction());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // The customer window committed nothing itself: the entity window did, after it.
    EXPECT_EQ(valor(QStringLiteral("SELECT cep_cobranca FROM kavro_fin.cliente WHERE id_entidade = 7201")), "99999-999");
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET cep_cobranca = '01310-100' WHERE id_entidade = 7201");
}

TEST_F(ClienteTest, OwnerAndAgentOnClose)
{
    // Registered in 2003: no requirement.
    detalhe(Antiga, [&](TF_Entidade2_Cliente *c) {
        EXPECT_TRUE(c->GravaCliente());
        EXPECT_TRUE(c->Close());
        return ModalResult::Cancel;
    });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();

    // Moving the registration past the January 2004 limit brings the same customer under the rule,
    // so the date alone makes the difference from the first opening.
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET data_cadastro = DATE '2005-03-01' WHERE id_entidade = 7205");
    detalhe(Antiga, [&](TF_Entidade2_Cliente *c) {
        EXPECT_TRUE(c->GravaCliente());
        mensagens.clear();
        // The save itself is accepted without owner or agent. The requirement is applied only on
        // closing, and it keeps the window open.
        EXPECT_FALSE(c->Close());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("É necessário incluir o proprietário")});
        // The row is added behind the window's back, and the next Close notices it: the check
        // reads the database each time. The owner is asked for first and the agent only once an
        // owner exists, so each step gives exactly one message.
        testsupport::execAdmin("INSERT INTO kavro_fin.cliente_proprietario (id_cliente_proprietario, codigo_cliente) "
                               "VALUES (720501, 7205)");
        mensagens.clear();
        EXPECT_FALSE(c->Close());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("É necessário incluir o Agente de Venda!")});
        testsupport::execAdmin("INSERT INTO kavro_fin.cliente_representante (codigo_cliente, codigo_representante) "
                               "VALUES (7205, 1)");
        mensagens.clear();
        EXPECT_TRUE(c->Close());
        EXPECT_TRUE(mensagens.isEmpty());
        return ModalResult::Cancel;
    });
    // Customer type 14 needs no owner.
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_proprietario WHERE codigo_cliente = 7205");
    // Only the owner was deleted, the agent is still there. With the type changed, a close without
    // a message therefore shows that the owner alone is waived.
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET sequencial_tipo_cliente = 7214 WHERE id_entidade = 7205");
    detalhe(Antiga, [&](TF_Entidade2_Cliente *c) {
        // Cancelled first, so that the question about saving does not stand in front of the check
        // being tested.
        c->qryCliente->Cancel();
        mensagens.clear();
        EXPECT_TRUE(c->Close());
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
        return ModalResult::Cancel;
    });
    // Type, agent and registration date go back to what they were, so that this entity is again
    // one that the rule exempts.
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET sequencial_tipo_cliente = NULL WHERE id_entidade = 7205");
    testsupport::execAdmin("DELETE FROM kavro_fin.cliente_representante WHERE codigo_cliente = 7205");
    testsupport::execAdmin("UPDATE kavro_ven.entidade SET data_cadastro = DATE '2003-06-10' WHERE id_entidade = 7205");
}

TEST_F(ClienteTest, TheCloseQuestion)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        campo(c, "CONTATO").SetAsString(QStringLiteral("RENATA SOUZA"));
        resposta = ModalResult::Cancel;
        mensagens.clear();
        // Cancel at the question refuses the close and leaves the row as typed, neither stored nor
        // undone, so the same change is still there for the next answer.
        EXPECT_FALSE(c->Close());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("Deseja gravar os dados?")});
        EXPECT_EQ(campo(c, "CONTATO").AsString(), "RENATA SOUZA");
        resposta = ModalResult::No;
        EXPECT_TRUE(c->Close());
        return ModalResult::Cancel;
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT coalesce(contato, '-') FROM kavro_fin.cliente WHERE id_entidade = 7201")), "-");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        campo(c, "CONTATO").SetAsString(QStringLiteral("RENATA SOUZA"));
        resposta = ModalResult::Yes;
        EXPECT_TRUE(c->Close());
        return ModalResult::OK;
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT contato FROM kavro_fin.cliente WHERE id_entidade = 7201")), "RENATA SOUZA");
    // Ctrl+S saves and closes; Esc closes.
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        campo(c, "CONTATO").SetAsString(QStringLiteral("RENATA S."));
        // The key goes to an ordinary edit, not to a button, to show that the shortcut works from
        // wherever the clerk is typing. The stored contact read afterwards proves the save, the
        // hidden window the close.
        QTest::keyClick(c->dbeContato, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(c->isVisible());
        return ModalResult::OK;
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT contato FROM kavro_fin.cliente WHERE id_entidade = 7201")), "RENATA S.");
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // With a change pending, Esc would bring up the question about saving, so the row is
        // cancelled first.
        c->qryCliente->Cancel();
        QTest::keyClick(c->dbeContato, Qt::Key_Escape);
        EXPECT_FALSE(c->isVisible());
        return ModalResult::Cancel;
    });
    testsupport::execAdmin("UPDATE kavro_fin.cliente SET contato = NULL WHERE id_entidade = 7201");
}

TEST_F(ClienteTest, NetworkBlocksAndPicture)
{
    // Opened on the branch, the labels show the name and CNPJ of the head office, while the query
    // below them lists the branches.
    detalhe(Filial, [&](TF_Entidade2_Cliente *c) {
        EXPECT_EQ(c->lbMatriz->Caption(), "SUPERMERCADOS BOA COMPRA LTDA");
        EXPECT_EQ(c->lbCNPJMatriz->Caption(), "45.678.901/0001-75");
        EXPECT_EQ(c->qryFilial->RecordCount(), 1);
        EXPECT_EQ(c->qryFilial->FieldByName(QStringLiteral("NOME")).AsString(), "SUPERMERCADOS BOA COMPRA LTDA - FILIAL CAMPINAS");
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    // A foreign customer: no document mask, no municipal registration.
    detalhe(7053, [&](TF_Entidade2_Cliente *c) {
        // The caption covers both kinds of document for a foreign customer, where a domestic
        // company shows only "CNPJ". Both captions and both states of the mask are checked,
        // because they are chosen on opening.
        EXPECT_EQ(c->Label5->Caption(), "CNPJ/CPF");
        EXPECT_EQ(c->dbgRede->ColumnByField(QStringLiteral("CPF_CNPJ"))->Caption, "NºDocumento");
        EXPECT_FALSE(c->DBEdit21->isVisible());
        EXPECT_TRUE(campo(c, "CGC").EditMask().isEmpty());
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        EXPECT_TRUE(c->DBEdit21->isVisible());
        EXPECT_FALSE(campo(c, "CGC").EditMask().isEmpty());
        EXPECT_EQ(c->Caption(), "Entidade Cliente");
        // The global pointer must refer to the window that is open.
        EXPECT_EQ(F_Entidade2_Cliente, c);
        EXPECT_FALSE(c->B_Novo->isVisible());
        // The head office of its own CNPJ lists its branch.
        EXPECT_EQ(c->lbMatriz->Caption(), "SUPERMERCADOS BOA COMPRA LTDA");
        EXPECT_EQ(c->qryFilial->RecordCount(), 1);
        EXPECT_EQ(c->Q_Bloqueio->RecordCount(), 2);
        EXPECT_EQ(c->Q_Bloqueio->FieldByName(QStringLiteral("TIPO")).AsString(), "Bloqueado");
        EXPECT_EQ(c->Label5->Caption(), "CNPJ");
        EXPECT_EQ(c->DBESITUACAO->Text(), "1");
        EXPECT_EQ(campo(c, "DESCRICAO_SITUACAO").AsString(), "ATIVO");
        // The window is also drawn into an image. The two widths below are lower bounds on what
        // was painted inside the fields, which catches a field that holds its text but does not
        // show it.
        const QImage figura = testsupport::windowPicture(c, QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("entidade-cliente"));
        EXPECT_GT(testsupport::inkInField(figura, c, c->DBEdit5).width(), 60);
        EXPECT_GT(testsupport::inkInField(figura, c, c->dbeRegiaoVenda).width(), 10);
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

TEST_F(ClienteTest, GridShortcutsPressTheTabsButtons)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        TabSheet *ts = c->Aba(AbaCliente::Ocorrencias);
        // The grid and the three buttons are made for this test, and any open query will do as the
        // grid's data. They are created with the tab as parent, so the tab deletes them.
        auto *grade = new DBGrid(ts, QStringLiteral("DBGrid8"), c->Q_Bloqueio);
        ts->AddRow(grade);
        QStringList pressionados;
        auto botao = [&](const char *nome) {
            auto *b = new SpeedButton(ts, QLatin1String(nome), QLatin1String(nome));
            // The list is captured by reference, to collect the presses in order, but the name by
            // value, since the parameter is gone once the helper returns.
            b->OnClick = [&pressionados, nome](QObject *) { pressionados << QLatin1String(nome); };
            return b;
        };
        SpeedButton *adiciona = botao("SpeedButton14"), *modifica = botao("SpeedButton15"), *exclui = botao("SpeedButton16");
        // AtalhosGrade ties the grid to the buttons by position: Insert presses the first, a
        // double click the second and Ctrl+Delete the third. It returns the menu with the same
        // actions.
        PopupMenu *menu = c->AtalhosGrade(grade, adiciona, modifica, exclui);
        // The tab has to be in front before its grid can take the focus and receive the keys.
        c->PageControl1->SetActivePage(ts);
        grade->View()->setFocus();
        QTest::keyClick(grade->View(), Qt::Key_Insert);
        QTest::keyClick(grade->View(), Qt::Key_Delete, Qt::ControlModifier);
        grade->OnDblClick(grade);
        // The order is that of the actions: add, delete, then the double click for change, so the
        // last two names are not in numerical order.
        EXPECT_EQ(pressionados, (QStringList{QStringLiteral("SpeedButton14"), QStringLiteral("SpeedButton16"),
                                             QStringLiteral("SpeedButton15")}));
        pressionados.clear();
        // A disabled button must switch off each way to its action. Keys, double click and menu
        // items are tried again, and none of them may reach a handler.
        for (SpeedButton *b : {adiciona, modifica, exclui})
            b->SetEnabled(false);
        QTest::keyClick(grade->View(), Qt::Key_Insert);
        QTest::keyClick(grade->View(), Qt::Key_Delete, Qt::ControlModifier);
        grade->OnDblClick(grade);
        for (MenuItem *m : menu->Items())
            m->Click();
        EXPECT_TRUE(pressionados.isEmpty()) << pressionados.join(u',').toStdString();
        c->qryCliente->Cancel();
        return ModalResult::Cancel;
    });
}

} // namespace

namespace {

TEST_F(ClienteTest, TheRowsOwnFieldsSitOnTheirTabsAndAreSaved)
{
    struct Lugar {
        const char *coluna;
        AbaCliente aba;
        const char *pagina; // the inner page of "Preferências" (none: the tab itself)
    } lugares[] = {
        {"BLOQUEIO_AUTOMATICO", AbaCliente::DadosPessoais, nullptr},
        {"QUANTIDADE_DIAS_BLOQUEIO", AbaCliente::DadosPessoais, nullptr},
        {"PERCENTUAL_MORA_DIARIA", AbaCliente::DadosPessoais, nullptr},
        {"ESPECIE_PAGAMENTO", AbaCliente::Preferencias, nullptr},
        {"TIPO_TROCA", AbaCliente::Preferencias, nullptr},
        {"QUEBRA_NOTA_ITENS", AbaCliente::Preferencias, nullptr},
        {"TOTAL_ITENS_QUEBRA", AbaCliente::Preferencias, nullptr},
        {"QUEBRA_NOTA_LINHA", AbaCliente::Preferencias, nullptr},
        {"PERMITIR_DESCONTO_ESPECIAL", AbaCliente::Preferencias, nullptr},
        {"EXIGE_INF_PEDIDO_COMPRA_XML", AbaCliente::Preferencias, nullptr},
        {"PERMITE_EXPEDIR_PROD_VENCIDO", AbaCliente::Preferencias, nullptr},
        {"IMPRIMIR_PESO_PADRAO_DANFE", AbaCliente::Preferencias, nullptr},
        {"UTILIZA_PARAMETRO_EXPORTACAO", AbaCliente::Preferencias, nullptr},
        {"SEQUENCIAL_MODELO_ROTULO", AbaCliente::Preferencias, nullptr},
        {"LIMITE_DATA_PRODUCAO", AbaCliente::Preferencias, nullptr},
        {"COBRAR_FRETE_VENDA", AbaCliente::Preferencias, "tsFrete"},
        {"CODIGO_MODALIDADE_FRETE", AbaCliente::Preferencias, "tsFrete"},
        {"REGIME_RICMS_DECRETO_49113", AbaCliente::Suframa, nullptr},
        {"ISENTA_PEPS", AbaCliente::Suframa, nullptr},
        {"ISENTO_SUBSTITUICAO_TRIBUTARIA", AbaCliente::Suframa, nullptr},
        {"LIMINAR_EXCLUIR_ICMS_BASE_PIS", AbaCliente::Suframa, nullptr},
        {"OBSERVACAO", AbaCliente::Observacoes, nullptr},
    };
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        for (const Lugar &l : lugares) {
            QWidget *w = controle(c, l.coluna);
            // EXPECT records the failure and carries on, and ASSERT cannot be used in a lambda
            // that returns a value. The guard below therefore skips a column without a control,
            // and the remaining ones are still checked.
            EXPECT_NE(w, nullptr) << l.coluna;
            if (!w)
                continue;
            EXPECT_TRUE(naPagina(w, c->Aba(l.aba))) << l.coluna;
            if (l.pagina)
                EXPECT_TRUE(naPagina(w, c->PaginaPreferencias(QLatin1String(l.pagina)))) << l.coluna;
            EXPECT_TRUE(w->isEnabled()) << l.coluna;
        }

        // Changed through the controls, as a clerk does.
        CamposCliente *f = c->findChild<CamposCliente *>();
        reinicia(c);
        // Asks for a state instead of toggling, so the outcome does not depend on how the box
        // stood in the stored row. It uses a click, like a user, and leaves a box alone that is
        // already right.
        const auto marca = [](DBCheckBox *b, bool ligado) {
            if (b->isChecked() != ligado)
                b->click();
        };
        marca(f->DBCkbBloqueioAutomatico, false);
        digita(f->DBEQuantidadeDiasBloqueio, "15");
        digita(f->DBEPercentualMoraDiaria, "0,0330");
        // Typed in small letters on purpose: the column is expected to hold "BO" afterwards.
        digita(f->DBEEspeciePagamento, "bo");
        digita(f->DBETipoTroca, "DI");
        marca(f->DBCkbQuebraNotaItens, true);
        // Fifty is the highest count the save accepts, and item 3 below is one of the two
        // modalities allowed with the freight charge, so all these values can be stored together.
        digita(f->DBETotalItensQuebra, "50");
        marca(f->DBCkbQuebraNotaLinha, true);
        for (DBCheckBox *b : {f->DBCkbDescontoEspecial, f->DBCkbExigePedidoCompraXML, f->DBCkbExpedirVencido,
                              f->DBCkbPesoPadraoDanfe, f->DBCkbRegimeRICMS, f->DBCkbIsentaPEPS, f->DBCkbIsentoST,
                              f->DBCkbLiminarICMSBasePIS, f->DBCkbCobrarFreteVenda})
            marca(b, true);
        marca(f->DBCkbParametroExportacao, false);
        digita(f->DBEModeloRotulo, "12");
        digita(f->DBELimiteDataProducao, "30");
        f->cbModalidadeFrete->setCurrentIndex(3);
        // Qt emits activated only when a user picks an item, not when the index is set from code.
        // Without emitting it here, the choice would not count as the user's.
        emit f->cbModalidadeFrete->activated(3);
        f->dbmObservacao->setPlainText(QStringLiteral("Entrega só pela manhã"));
        // Text set from code is handed over explicitly, as digita does for the edits.
        f->dbmObservacao->CommitText();
        EXPECT_TRUE(c->GravaCliente());
        return ModalResult::Cancel;
    });
    // One joined string checks all the columns at once. concat_ws leaves out nulls, so a column
    // that was not stored shortens the string and fails the comparison. The cast fixes four
    // decimals, which makes "0,0330" read back as 0.0330.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT concat_ws('/', bloqueio_automatico, quantidade_dias_bloqueio, percentual_mora_diaria::numeric(9,4), "
                  "especie_pagamento, tipo_troca, quebra_nota_itens, total_itens_quebra, quebra_nota_linha, "
                  "permitir_desconto_especial, exige_inf_pedido_compra_xml, permite_expedir_prod_vencido, "
                  "imprimir_peso_padrao_danfe, regime_ricms_decreto_49113, isenta_peps, isento_substituicao_tributaria, "
                  "liminar_excluir_icms_base_pis, cobrar_frete_venda, utiliza_parametro_exportacao, sequencial_modelo_rotulo, "
                  "limite_data_producao, codigo_modalidade_frete, observacao) FROM kavro_fin.cliente WHERE id_entidade = 7201")),
              QStringLiteral("0/15/0.0330/BO/DI/1/50/1/1/1/1/1/1/1/1/1/1/0/12/30/3/Entrega só pela manhã"));

    // Read again: the controls show what was stored.
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        // A second opening loads the row from the database, so this checks the way from column to
        // control, where the first part checked the way from control to column.
        CamposCliente *f = c->findChild<CamposCliente *>();
        EXPECT_EQ(f->DBEEspeciePagamento->text(), "BO");
        EXPECT_EQ(f->cbModalidadeFrete->currentIndex(), 3);
        EXPECT_TRUE(f->DBCkbQuebraNotaLinha->isChecked());
        EXPECT_FALSE(f->DBCkbParametroExportacao->isChecked());
        EXPECT_EQ(f->dbmObservacao->toPlainText(), QStringLiteral("Entrega só pela manhã"));
        return ModalResult::Cancel;
    });
}

// The save's invoice-split and freight rules, met through the window's
// fields: a refusal brings the field forward (with its inner page).
TEST_F(ClienteTest, TheSplitAndFreightRulesThroughTheirFields)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CamposCliente *f = c->findChild<CamposCliente *>();
        reinicia(c);
        mensagens.clear();
        // The test starts on an unrelated tab, so that the tab, the inner page and the focus found
        // later are the work of the refusal.
        c->PageControl1->SetActivePage(c->Aba(AbaCliente::Rede));
        if (!f->DBCkbQuebraNotaItens->isChecked())
            f->DBCkbQuebraNotaItens->click();
        digita(f->DBETotalItensQuebra, "51");
        EXPECT_FALSE(c->GravaCliente());
        EXPECT_EQ(mensagens, QStringList{QStringLiteral("O total de itens para quebra da Nota Fiscal não pode ultrapassar 50!")});
        EXPECT_EQ(c->PageControl1->ActivePage(), c->Aba(AbaCliente::Preferencias));
        EXPECT_EQ(c->focusWidget(), f->DBETotalItensQuebra);
        // The reset of the refused count reaches the control too: the edit that was given 51 now
        // shows 0.
        EXPECT_EQ(f->DBETotalItensQuebra->text(), "0");

        // Freight charged with a modality other than 0 and 3: the modality is shown on "Frete".
        struct Caso {
            int indice; // of the modality's item
            bool grava;
        } casos[] = {{1, false}, {5, false}, {0, true}, {3, true}};
        // Refused modalities come first and accepted ones last, so the customer ends with item 3.
        // The query after the window relies on this when it expects "1/3".
        for (const Caso &k : casos) {
            reinicia(c);
            mensagens.clear();
            c->PageControl1->SetActivePage(c->Aba(AbaCliente::Rede));
            if (!f->DBCkbCobrarFreteVenda->isChecked())
                f->DBCkbCobrarFreteVenda->click();
            f->cbModalidadeFrete->setCurrentIndex(k.indice);
            emit f->cbModalidadeFrete->activated(k.indice);
            EXPECT_EQ(c->GravaCliente(), k.grava) << k.indice;
            // An accepted save moves nothing, so the message, page and focus checks below apply
            // only to the refusals.
            if (k.grava)
                continue;
            EXPECT_EQ(mensagens, QStringList{QStringLiteral("Atenção! Só é permitido cobrar frete para as modalidades 0 e 3.")});
            // The modality sits on a page inside a page. Bringing only the outer tab forward would
            // leave it hidden, so the inner page must change as well before the box can take the
            // focus.
            EXPECT_EQ(c->PgCtrl_Preferencias->ActivePage(), c->PaginaPreferencias(QStringLiteral("tsFrete"))) << k.indice;
            EXPECT_EQ(c->focusWidget(), f->cbModalidadeFrete) << k.indice;
        }
        return ModalResult::Cancel;
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT cobrar_frete_venda || '/' || codigo_modalidade_frete FROM kavro_fin.cliente "
                                   "WHERE id_entidade = 7201")),
              "1/3");
}

} // namespace
