// The product items of demo invoice 9111 (corn by the 60 kg bag, a herbicide
// kept by batch) through the record window and the item window: an item
// changed and saved (its row, the ICMS ST total and the server routines
// called in the save's transaction), an item saved unchanged (no call), the
// checks before an item is stored, the discount question, the CFOP exit,
// the conversion of the purchase quantity, batches, the split's close check,
// the disabled new command and the item window's picture.
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemObjetoCustoDetalhe.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include "platform/types/Exception.h"

#include <QMap>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

class ItemEntradaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        // Every test starts from the demo items of invoice 9111 (the binary's
        // tests share one database).
        testsupport::execAdmin(
            "DO $$ BEGIN IF to_regclass('public.item_entrada_9111') IS NULL THEN"
            " CREATE TABLE public.item_entrada_9111 AS"
            " SELECT * FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111; END IF; END $$;"
            " DELETE FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111;"
            " INSERT INTO kavro_mat.item_entrada SELECT * FROM public.item_entrada_9111;"
            " DELETE FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9111;"
            " UPDATE kavro_mat.nota_entrada SET substituicao_icms = NULL, descontos = 0, codigo_fornecedor = 10"
            " WHERE sequencial_nota_entrada = 9111");
        F_NotasEntrada = Form::CreateForm<TF_NotasEntrada>(nullptr);
        lista = F_NotasEntrada;
        janela = [this](Form *w) {
            if (auto *i = dynamic_cast<TF_NotasEntradaDetalheItem *>(w)) {
                if (acaoItem)
                    acaoItem(*i);
            } else if (auto *d = dynamic_cast<TF_NotasEntradaDetalhe *>(w)) {
                if (acaoNota)
                    acaoNota(*d);
            } else if (outraJanela) {
                return outraJanela(w);
            }
            return ModalResult::Cancel;
        };
    }
    void TearDown() override
    {
        std::exchange(F_NotasEntrada, nullptr)->Free();
        DataBaseTest::TearDown();
    }

    // Opens invoice `chave` of 10/12/2026 in the record window and runs `acao`.
    void abreNota(int chave, std::function<void(TF_NotasEntradaDetalhe &)> acao)
    {
        lista->Q_Empresa->Close();
        lista->Q_Empresa->Open();
        lista->SelecionaEmpresa(0);
        lista->AdrockDateTimeEdit1->SetText(S("10/12/2026"));
        lista->AdrockDateTimeEdit2->SetText(S("10/12/2026"));
        lista->b_executaClick(nullptr);
        ASSERT_TRUE(lista->Q_Nota_Entrada->Locate(S("SEQUENCIAL_NOTA_ENTRADA"), Variant(double(chave))));
        acaoNota = std::move(acao);
        lista->B_Altera->Click();
        acaoNota = nullptr;
    }

    // Opens item `item` of the invoice in the item window (from the record
    // window) and runs `acao` there; `depois` runs in the record window once
    // the item window closed.
    void abreItem(int chave, int item, std::function<void(TF_NotasEntradaDetalheItem &)> acao,
                  std::function<void(TF_NotasEntradaDetalhe &)> depois = {})
    {
        abreNota(chave, [&](TF_NotasEntradaDetalhe &d) {
            ASSERT_TRUE(d.Q_Item_Entrada->Locate(S("SEQUENCIAL_ITEM_ENTRADA"), Variant(double(item))));
            acaoItem = acao;
            d.b_modifica_item->Click();
            acaoItem = nullptr;
            if (depois)
                depois(d);
            d.Cancela();
        });
    }

    // The calls the stand-in routines logged for the invoice, in order.
    QString chamadas(int nota)
    {
        return valor(QStringLiteral("SELECT coalesce(string_agg(rotina || coalesce(' ' || detalhe, ''), '; ' ORDER BY id), '')"
                                    " FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = %1")
                         .arg(nota));
    }

    static void sai(DBEdit *e)
    {
        if (e->OnExit)
            e->OnExit(e);
    }

    TF_NotasEntrada *lista = nullptr;
    std::function<void(TF_NotasEntradaDetalhe &)> acaoNota;
    std::function<void(TF_NotasEntradaDetalheItem &)> acaoItem;
    std::function<ModalResult(Form *)> outraJanela;
};

// The corn item bought by 150 bags of 11.00 under CFOP 1556: the stock
// quantity converted, the values and credit codes recomputed, the row
// stored, the ICMS ST total read back from the stored items, and the header
// saved with the item taxes regenerated over the stored rows.
TEST_F(ItemEntradaTest, ItemAlteradoGravaLinhaEChamaAsRotinas)
{
    testsupport::execAdmin("UPDATE kavro_mat.item_entrada SET valor_icms_st = 7.5 WHERE sequencial_item_entrada = 911102");
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        DataSet &i = j.item();
        EXPECT_EQ(j.Qtde_Old, 100);
        i.FieldByName(S("QUANTIDADE_CONVERSAO")).SetAsFloat(150);
        sai(j.DBEdit13);
        EXPECT_DOUBLE_EQ(i.FieldByName(S("QUANTIDADE_UND")).AsFloat(), 9) << "150 bags of 0.06 t";
        i.FieldByName(S("VALOR_UNITARIO_ITEM")).SetAsFloat(11);
        sai(j.DBEdit3);
        EXPECT_DOUBLE_EQ(i.FieldByName(S("VALOR_MERCADORIA")).AsFloat(), 1650);
        j.DBEdit22Enter(j.DBEdit22);
        i.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(1556);
        sai(j.DBEdit22);
        EXPECT_EQ(i.FieldByName(S("DESCRICAO_NATUREZA_OPERACAO")).AsString(), S("COMPRA DE MATERIAL PARA USO OU CONSUMO"));
        EXPECT_EQ(i.FieldByName(S("CODIGO_BASE_CREDITO")).AsInteger(), 2) << "a new CFOP copies its base";
        EXPECT_EQ(i.FieldByName(S("CREDITA_PIS")).AsString(), S("0")) << "no PIS observation for 1556";
        EXPECT_EQ(i.FieldByName(S("OPERACAO_ST_DIEF")).AsInteger(), 20);
        // What the item-tax regeneration would write into the summary.
        testsupport::execAdmin("UPDATE kavro_mat.tributacao_entrada SET imposto_creditado = 198.00"
                               " WHERE sequencial_tributacao_entrada = 911101");
        j.B_Grava->Click();
    }, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_FALSE(d.v_AlterouQuery);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(S("SUBSTITUICAO_ICMS")).AsFloat(), 7.5);
        // The summary is read again after the change.
        ASSERT_TRUE(d.Q_Grid_Tributacao->Locate(S("SEQUENCIAL_TRIBUTACAO_ENTRADA"), Variant(911101.0)));
        EXPECT_EQ(d.Q_Grid_Tributacao->FieldByName(S("IMPOSTO_CREDITADO")).AsString(), S("198"));
    });
    testsupport::execAdmin("UPDATE kavro_mat.tributacao_entrada SET imposto_creditado = 150.00"
                           " WHERE sequencial_tributacao_entrada = 911101");
    EXPECT_EQ(valor(S("SELECT quantidade_conversao || '|' || quantidade_und || '|' || quantidade || '|' || valor_mercadoria"
                      " || '|' || valor_total || '|' || codigo_natureza_operacao || '|' || codigo_base_credito || '|' ||"
                      " codigo_tipo_credito || '|' || credita_pis || '|' || round(valor_unitario, 4)"
                      " FROM kavro_mat.item_entrada WHERE sequencial_item_entrada = 911101")),
              S("150.0000|9.0000|9.0000|1650.00|1650.00|1556|2|101|0|161.3333"))
        << "1650 less 12 % ICMS credited (no PIS nor COFINS credit under 1556), over 9 t";
    EXPECT_EQ(valor(S("SELECT substituicao_icms::text FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9111")),
              S("7.50"));
    EXPECT_EQ(chamadas(9111), S("ATUALIZA_NOTA_ENTRADA; GERA_TRIBUTACAO_ITEM itens 2 mercadoria 1700.00"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Saving an item without changing it stores nothing new and calls nothing.
TEST_F(ItemEntradaTest, ItemSemAlteracaoNaoChamaNada)
{
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) { j.B_Grava->Click(); });
    EXPECT_EQ(chamadas(9111), QString());
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A refused check leaves the item in edit with the window open: nothing is
// stored, nothing called.
TEST_F(ItemEntradaTest, VerificacoesAntesDeGravar)
{
    struct Caso {
        const char *nome;
        std::function<void(DataSet &)> altera;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"diferimento acima de 100", [](DataSet &i) { i.FieldByName(S("ICMS_DIFERIDO")).SetAsFloat(101); },
         "Atenção! Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"},
        {"CST com crédito de ST sem base",
         [](DataSet &i) { i.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("010")); },
         "Informe Base Calculo ICMS ST "},
        {"ST sem crédito com valor e sem formato",
         [](DataSet &i) {
             i.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("060"));
             i.FieldByName(S("VALOR_ICMS_ST")).SetAsFloat(12);
         },
         "Quando ICMS ST Sem Aproveitamento de Crédito e for informado o valor de ICMS ST, é Obrigatório Informar o "
         "Formato!"},
        {"CST de redução sem alíquota",
         [](DataSet &i) { i.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("020")); },
         "Atenção! Para CST de ICMS que utilize Redução da Base de Cálculo, é necessário informar a Aliquota de "
         "Redução."},
        {"NCM desconhecido", [](DataSet &i) { i.FieldByName(S("NCM_ITEM")).SetAsString(S("1234.56.78")); }, nullptr},
    };
    for (const Caso &c : casos) {
        mensagens.clear();
        abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
            c.altera(j.item());
            j.B_Grava->Click();
            EXPECT_EQ(j.item().State(), DataSetState::Edit) << c.nome;
            j.Cancela();
        });
        if (c.mensagem)
            EXPECT_EQ(mensagens.value(0), S(c.mensagem)) << c.nome;
        else
            EXPECT_TRUE(mensagens.value(0).startsWith(S("NCM desconhecido"))) << c.nome << mensagens.value(0).toStdString();
    }
    EXPECT_EQ(valor(S("SELECT codigo_situacao_tributaria || '|' || coalesce(icms_diferido::text, '-')"
                      " FROM kavro_mat.item_entrada WHERE sequencial_item_entrada = 911101")),
              S("000|-"));
    EXPECT_EQ(chamadas(9111), QString());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A new invoice discount with an item whose taxes were changed by hand asks
// first: Yes saves the header and spreads it over the items; No puts the
// discount shown at the opening back.
TEST_F(ItemEntradaTest, DescontoComTributacaoManualPergunta)
{
    testsupport::execAdmin("UPDATE kavro_mat.item_entrada SET tributacao_alterada_manual = 1"
                           " WHERE sequencial_item_entrada = 911102");
    for (const ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        QStringList perguntas;
        ScopedModalHook hook([&](ModalRequest &r) {
            if (r.kind == ModalRequest::Kind::Message && (r.buttons & mbYes)) {
                perguntas << r.text;
                return resposta;
            }
            if (r.kind == ModalRequest::Kind::Window)
                return janela(r.window);
            mensagens << r.text;
            return ModalResult::OK;
        });
        abreNota(9111, [&](TF_NotasEntradaDetalhe &d) {
            d.MainTable->FieldByName(S("DESCONTOS")).SetAsFloat(25);
            auto *desconto = d.findChild<DBEdit *>(S("DBEdit_Descontos"));
            ASSERT_TRUE(desconto);
            sai(desconto);
            EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(S("DESCONTOS")).AsFloat(), resposta == ModalResult::Yes ? 25 : 0);
            d.Cancela();
        });
        EXPECT_EQ(perguntas, QStringList{S("Existem tributações que foram alteradas manualmente, devido a essa alteração as "
                                           "tributações serão reprocessadas e as alterações manuais serão perdidas, deseja "
                                           "continuar?")});
    }
    EXPECT_EQ(chamadas(9111), S("ATUALIZA_NOTA_ENTRADA; GERA_RATEIO_ITENS descontos 25.00")) << "only after Yes";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The item window's hidden new command does nothing: no row is inserted
// into the item list; and the picture of the window.
TEST_F(ItemEntradaTest, NovoDesligadoEImagemDaJanela)
{
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        EXPECT_FALSE(j.B_Novo->isVisible());
        EXPECT_FALSE(j.Novo1->Enabled());
        j.B_NovoClick(j.B_Novo);
        EXPECT_EQ(j.item().RecordCount(), 2);
        EXPECT_EQ(j.item().State(), DataSetState::Edit);
        const QImage imagem = testsupport::windowPicture(&j, QStringLiteral(VALTRINO_TEST_OUT), S("nota_entrada_item"));
        EXPECT_FALSE(imagem.isNull());
        j.Cancela();
    });
    EXPECT_EQ(valor(S("SELECT count(*) FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111")), S("2"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// The CFOP exit on an invoice within the state: another scope, an exit CFOP
// and an unknown one refused (the unknown one by the entry check, which
// clears the previous name); a CFOP without credit base and type clears
// them; leaving the same CFOP again keeps the base the user changed; the
// DIFAL tab follows the CFOP whatever the outcome.
TEST_F(ItemEntradaTest, SaidaDaCfop)
{
    ASSERT_EQ(valor(S("SELECT e.uf FROM kavro_fis.empresa e WHERE e.codigo_empresa = 1")), S("SP"));
    struct Caso {
        int cfop;
        const char *mensagem;
        bool difal;
    };
    const Caso casos[] = {
        {2102, "Não pode utilizar esta CFOP, pois não é de Dentro do Estado!", true},
        {3102, "Não pode utilizar esta CFOP, pois não é de Dentro do Estado!", true},
        {5102, "O CFOP informado não é de Entrada! Por favor, verifique! ", false},
        {9999, "É necessário informar um CFOP válido! Por favor verifique!", false},
        {1949, "É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de Natureza de Operação, "
               "para o CFOP 1949! Por favor, verifique!", false},
    };
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        DataSet &i = j.item();
        EXPECT_EQ(i.FieldByName(S("UTILIZACAO")).AsString(), S("C"));
        EXPECT_FALSE(j.chkPautaIcms->isVisibleTo(&j)) << "the category asks for no occurrence report";
        for (const Caso &c : casos) {
            mensagens.clear();
            j.DBEdit22Enter(j.DBEdit22);
            i.FieldByName(S("DESCRICAO_NATUREZA_OPERACAO")).SetAsString(S("COMPRA PARA COMERCIALIZAÇÃO"));
            i.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(c.cfop);
            EXPECT_THROW(j.DBEdit22Exit(j.DBEdit22), Abort) << c.cfop;
            EXPECT_EQ(mensagens.value(0), S(c.mensagem)) << c.cfop;
            EXPECT_EQ(j.PageControl2->isTabVisible(j.PageControl2->indexOf(j.TabDifal)), c.difal) << c.cfop;
            if (c.cfop == 9999)
                EXPECT_TRUE(i.FieldByName(S("DESCRICAO_NATUREZA_OPERACAO")).IsNull()) << "no old name beside an unknown code";
        }
        EXPECT_TRUE(i.FieldByName(S("CODIGO_BASE_CREDITO")).IsNull()) << "1949 has no credit base";
        EXPECT_TRUE(i.FieldByName(S("DESCRICAO_TIPO_CREDITO")).IsNull());
        // Back to 1102: the base comes again; the user's choice then stays.
        j.DBEdit22Enter(j.DBEdit22);
        i.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(1102);
        j.DBEdit22Exit(j.DBEdit22);
        EXPECT_EQ(i.FieldByName(S("CODIGO_BASE_CREDITO")).AsInteger(), 1);
        EXPECT_EQ(i.FieldByName(S("CREDITA_PIS")).AsString(), S("1"));
        EXPECT_EQ(i.FieldByName(S("CREDITA_COFINS")).AsString(), S("1"));
        i.FieldByName(S("CODIGO_BASE_CREDITO")).SetAsInteger(2);
        j.DBEdit22Enter(j.DBEdit22);
        j.DBEdit22Exit(j.DBEdit24); // the NCM's exit runs the same rules
        EXPECT_EQ(i.FieldByName(S("CODIGO_BASE_CREDITO")).AsInteger(), 2);
        EXPECT_EQ(i.FieldByName(S("OPERACAO_ST_DIEF")).AsInteger(), 10) << "no ST: the code without ST";
        j.Cancela();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The purchase quantity converts to the stock unit only when, rounded to 4
// places, it changed since the show, whatever the unit; a stock quantity of
// 0 is refused for a material that is not a service.
TEST_F(ItemEntradaTest, ConversaoDaQuantidadeEEstoqueZero)
{
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        DataSet &i = j.item();
        i.FieldByName(S("CODIGO_UNIDADE_MEDIDA")).SetAsString(S("TN"));
        i.FieldByName(S("QUANTIDADE_CONVERSAO")).SetAsFloat(100.00004);
        sai(j.DBEdit13);
        EXPECT_DOUBLE_EQ(i.FieldByName(S("QUANTIDADE_UND")).AsFloat(), 6) << "the same quantity to 4 places";
        i.FieldByName(S("QUANTIDADE_CONVERSAO")).SetAsFloat(7);
        sai(j.DBEdit13);
        EXPECT_DOUBLE_EQ(i.FieldByName(S("QUANTIDADE_UND")).AsFloat(), 7) << "tons bought are tons in stock";
        i.FieldByName(S("QUANTIDADE_UND")).SetAsFloat(0);
        EXPECT_THROW(j.DBEdit2Exit(j.DBEdit2), Abort);
        EXPECT_EQ(mensagens.value(0), S("Quantidade de estoque deve ser maior que ZERO !"));
        j.Cancela();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Batches of the herbicide: generated once when the tab is first opened, an
// expiry date of today refused, a complete batch stored at once; the close
// refused while the batches' total differs from the item's stock quantity.
TEST_F(ItemEntradaTest, LotesDoItem)
{
    testsupport::execAdmin("DELETE FROM kavro_mat.lote_validade WHERE sequencial_item_entrada = 911102");
    const QDate hoje = QDate::fromString(valor(S("SELECT kavro.sysdate()::date::text")), Qt::ISODate);
    abreItem(9111, 911102, [&](TF_NotasEntradaDetalheItem &j) {
        ASSERT_TRUE(j.PageControl1->isTabVisible(j.PageControl1->indexOf(j.TabLoteValidade)));
        j.PageControl1->SetActivePage(j.TabLoteValidade);
        j.PageControl1Change(j.PageControl1);
        ASSERT_EQ(j.Q_LoteValidade->RecordCount(), 1);
        EXPECT_TRUE(j.b_ModificaLote->isEnabled()) << "a generated batch can be changed";
        EXPECT_EQ(j.DBGrid2->Columns().at(7)->Visible, true) << "the herbicide's family takes document and reference";
        j.PageControl1Change(j.PageControl1); // opened again: nothing generated
        Query &l = *j.Q_LoteValidade;
        l.Edit();
        l.FieldByName(S("DATA_VALIDADE")).SetAsDateTime(DateTime::fromQDate(hoje));
        l.FieldByName(S("NUMERO_LOTE_FABRICA")).SetAsString(S("GL-2026-11"));
        EXPECT_THROW(l.Post(), Abort);
        EXPECT_EQ(mensagens.value(0), S("Data de Validade tem que ser maior que a Data Atual !"));
        l.FieldByName(S("DATA_VALIDADE")).SetAsDateTime(DateTime::fromQDate(hoje.addDays(1)));
        l.Post();
        mensagens.clear();
        j.item().FieldByName(S("QUANTIDADE_UND")).SetAsFloat(2);
        EXPECT_FALSE(j.Close());
        EXPECT_EQ(mensagens.value(0), S("Quantidade da Nota divergente da Quantidade do Lote!"));
        EXPECT_EQ(j.item().State(), DataSetState::Edit);
        j.Cancela();
    });
    EXPECT_EQ(valor(S("SELECT count(*) || '|' || max(quantidade) || '|' || max(numero_lote_fabrica) FROM"
                      " kavro_mat.lote_validade WHERE sequencial_item_entrada = 911102")),
              S("1|1.000|GL-2026-11"));
    EXPECT_EQ(chamadas(9111), S("GERA_LOTE_VALIDADE item 911102"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A category that splits its items over cost objects keeps the item window
// open until the split lines reach the item's value, compared as texts with
// two decimals (no line: 0,00).
TEST_F(ItemEntradaTest, RateioDoItemNaoFechaSemConferir)
{
    testsupport::execAdmin("UPDATE kavro_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1"
                           " WHERE sequencial_categoria_entrada = 9101");
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        EXPECT_TRUE(j.PageControl1->isTabVisible(j.PageControl1->indexOf(j.TabSheet2)));
        EXPECT_FALSE(j.Close());
        EXPECT_EQ(mensagens.value(0),
                  S("O total do rateio custo ( 0,00 ) não confere com o \r\nvalor da nota ( 1.200,00 ) !"));
        testsupport::execAdmin("INSERT INTO kavro_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada,"
                               " codigo_material, codigo_almoxarifado, sequencial_nota_entrada, codigo_empenho, valor)"
                               " VALUES (913901, 75001, 9131, 9111, '4.1.01', 1199.996)");
        j.AbreRateio();
        EXPECT_EQ(j.Q_Objeto_Custo_Empenho->RecordCount(), 1);
        mensagens.clear();
        EXPECT_TRUE(j.Close()) << mensagens.join(u'\n').toStdString();
    });
    testsupport::execAdmin("DELETE FROM kavro_mat.objeto_custo_item_entrada WHERE id_objeto_custo_item_entrada = 913901;"
                           " UPDATE kavro_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 0"
                           " WHERE sequencial_categoria_entrada = 9101");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// The item taxes fail on the server: the header's save goes back with them
// (nothing of it stored, the error shown); the item row stays stored from
// its own save.
TEST_F(ItemEntradaTest, FalhaNaTributacaoDesfazAGravacaoDaNota)
{
    testsupport::execAdmin(
        "CREATE OR REPLACE FUNCTION public.falha_tributacao() RETURNS trigger LANGUAGE plpgsql AS $$"
        " BEGIN IF NEW.rotina = 'GERA_TRIBUTACAO_ITEM' THEN RAISE EXCEPTION 'tributação indisponível'; END IF;"
        " RETURN NEW; END $$;"
        " CREATE TRIGGER falha_tributacao BEFORE INSERT ON kavro_mat.log_rotina_nota_entrada"
        " FOR EACH ROW EXECUTE FUNCTION public.falha_tributacao()");
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        DataSet &i = j.item();
        i.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("010"));
        i.FieldByName(S("BASE_CALCULO_ICMS_ST")).SetAsFloat(40);
        i.FieldByName(S("ALIQUOTA_ICMS_ST")).SetAsFloat(10);
        i.FieldByName(S("VALOR_ICMS_ST")).SetAsFloat(4);
        j.B_Grava->Click();
    }, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(S("SUBSTITUICAO_ICMS")).AsFloat(), 4);
    });
    testsupport::execAdmin("DROP TRIGGER falha_tributacao ON kavro_mat.log_rotina_nota_entrada");
    EXPECT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.value(0).contains(S("tributação indisponível"))) << erros.value(0).toStdString();
    EXPECT_EQ(chamadas(9111), QString()) << "ATUALIZA_NOTA_ENTRADA went back with the header";
    EXPECT_EQ(valor(S("SELECT coalesce(substituicao_icms::text, '-') FROM kavro_mat.nota_entrada"
                      " WHERE sequencial_nota_entrada = 9111")),
              S("-"));
    EXPECT_EQ(valor(S("SELECT valor_icms_st::text || codigo_situacao_tributaria FROM kavro_mat.item_entrada"
                      " WHERE sequencial_item_entrada = 911101")),
              S("4.0000010"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

// Country mode: only the value-added tax, without credits nor stock
// discounts, "Estoque" 45 high, and the item list titles the rate "IVA"; a
// category that asks for an occurrence report shows the price-list marks.
TEST_F(ItemEntradaTest, ModoDoPais5860)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 5860;"
                           " UPDATE kavro_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 1"
                           " WHERE sequencial_categoria_entrada = 9101");
    lista->Q_ConfigKavro->Close();
    lista->Q_ConfigKavro->Open();
    abreNota(9111, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_EQ(d.DBGrid3->ColumnByField(S("ICMS"))->Caption, S("IVA"));
        ASSERT_TRUE(d.Q_Item_Entrada->Locate(S("SEQUENCIAL_ITEM_ENTRADA"), Variant(911101.0)));
        acaoItem = [&](TF_NotasEntradaDetalheItem &j) {
            for (TabSheet *aba : {j.TabIcms, j.TabSheet4, j.TabIpi, j.TabPisCofins, j.TabIss})
                EXPECT_FALSE(j.PageControl2->isTabVisible(j.PageControl2->indexOf(aba))) << aba->objectName().toStdString();
            EXPECT_TRUE(j.PageControl2->isTabVisible(j.PageControl2->indexOf(j.TabIva)));
            EXPECT_EQ(j.PageControl2->ActivePage(), j.TabIva);
            EXPECT_TRUE(j.LinhaCreditos->isHidden());
            EXPECT_TRUE(j.LinhaDescontoAcrescimo->isHidden());
            EXPECT_EQ(j.GroupBox2->parentWidget()->height(), 45);
            EXPECT_FALSE(j.chkPautaIcms->isHidden()) << "a category that asks for an occurrence report";
            EXPECT_FALSE(j.chkPautaIcmsSt->isHidden());
            j.Cancela();
        };
        d.b_modifica_item->Click();
        acaoItem = nullptr;
        d.Cancela();
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 55;"
                           " UPDATE kavro_mat.categoria_nota_entrada SET solicitar_boletim_ocorrencia = 0"
                           " WHERE sequencial_categoria_entrada = 9101");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The average cost over the chain: a price complement of invoice 1101 (120.00
// for the corn, no quantity) raises the item's unit cost from 157.50 to
// (945 + 120) / 6 = 177.50.
TEST_F(ItemEntradaTest, CustoMedioPelaCadeiaDeComplementos)
{
    testsupport::execAdmin(
        "INSERT INTO kavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, situacao,"
        " origem, sequencial_categoria_entrada, codigo_fornecedor, codigo_indice, total_produtos, descontos, frete,"
        " nota_complemento, serie_complemento) VALUES (9191, 1, 1191, '1', 'F', 'M', 9101, 10, 1, 120, 0, 0, 1101, '1');"
        " INSERT INTO kavro_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
        " quantidade_und, valor_mercadoria) VALUES (919101, 9191, 75001, 0, 120)");
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        j.Valor_Unitario();
        EXPECT_DOUBLE_EQ(j.item().FieldByName(S("VALOR_UNITARIO")).AsFloat(), 177.5);
        j.Cancela();
    });
    testsupport::execAdmin("DELETE FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9191;"
                           " DELETE FROM kavro_mat.nota_entrada WHERE sequencial_nota_entrada = 9191");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Opened for the financial approval the items are only looked at: the
// modify buttons are off and do nothing.
TEST_F(ItemEntradaTest, VisualizadorNaoAbreOItem)
{
    lista->v_AprovacaoTituloPagar = true;
    bool itemAberto = false;
    acaoItem = [&](TF_NotasEntradaDetalheItem &) { itemAberto = true; };
    abreNota(9111, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_GT(d.Q_Item_Entrada->RecordCount(), 0);
        EXPECT_FALSE(d.b_modifica_item->isEnabled());
        EXPECT_FALSE(d.SpeedButton1->isEnabled());
        d.b_modifica_itemClick(d.DBGrid3);
        d.Modifica3->Click();
    });
    lista->v_AprovacaoTituloPagar = false;
    EXPECT_FALSE(itemAberto);
}

// A customer return's invoice after a return item changed: the header and
// the return's values saved, then the return's invoice and the tax summary
// brought up to date, the total read back.
TEST_F(ItemEntradaTest, CalculaValoresDaDevolucao)
{
    testsupport::execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9119");
    abreNota(9119, [&](TF_NotasEntradaDetalhe &d) {
        // A withholding another window stored meanwhile; the summary is
        // rewritten by the recomputation.
        testsupport::execAdmin("INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada,"
                               " sequencial_nota_entrada, codigo_tipo_imposto, codigo_tipo_tributacao, base_calculo,"
                               " aliquota, imposto_creditado, imposto_calculado, codigo_natureza_operacao)"
                               " VALUES (911902, 9119, 5, 1, 312.40, 1.5, 4.69, 0, 1202)");
        d.CalculaValores();
        EXPECT_EQ(d.MainTable->FieldByName(S("SEQUENCIAL_NOTA_ENTRADA")).AsInteger(), 9119);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(S("VALOR_TOTAL")).AsFloat(), 312.40);
        // Both lists as stored now.
        QStringList resumo;
        for (d.Q_Grid_Tributacao->First(); !d.Q_Grid_Tributacao->Eof(); d.Q_Grid_Tributacao->Next())
            resumo << d.Q_Grid_Tributacao->FieldByName(S("SEQUENCIAL_TRIBUTACAO_ENTRADA")).AsString();
        EXPECT_EQ(resumo.join(u' '),
                  valor(S("SELECT coalesce(string_agg(sequencial_tributacao_entrada::text, ' ' ORDER BY"
                          " sequencial_tributacao_entrada), '') FROM kavro_mat.tributacao_entrada"
                          " WHERE sequencial_nota_entrada = 9119 AND codigo_tipo_imposto IN (1, 2, 3, 4, 11)")));
        EXPECT_TRUE(d.Q_Outra_Tributacao->Locate(S("SEQUENCIAL_TRIBUTACAO_ENTRADA"), Variant(911902.0)));
        d.Cancela();
    });
    testsupport::execAdmin("DELETE FROM kavro_mat.tributacao_entrada WHERE sequencial_tributacao_entrada IN (911901, 911902)");
    EXPECT_TRUE(chamadas(9119).endsWith(S("ATUALIZAR_NOTA devolucao 9119; GERA_TRIBUTACAO_RESUMIDA"))) << chamadas(9119).toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// A category that records returns of goods sent for storage: the item must
// name an issued storage remittance of the supplier's entity with the
// item's material; an unknown or cancelled one is refused, an empty box
// clears it, and an item without one is not stored.
TEST_F(ItemEntradaTest, NotaRemessaDoItem)
{
    testsupport::execAdmin("UPDATE kavro_mat.categoria_nota_entrada SET realizar_apontamento_ret_rem = 1"
                           " WHERE sequencial_categoria_entrada = 9101;"
                           " UPDATE kavro_mat.nota_entrada SET codigo_fornecedor = 7051 WHERE sequencial_nota_entrada = 9111");
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        DataSet &i = j.item();
        EXPECT_TRUE(j.pnlNotaSaida->isVisibleTo(&j));
        Field &remessa = i.FieldByName(S("SEQUENCIAL_NOTA_SAIDA"));
        for (const char *numero : {"55599", "55502"}) {
            mensagens.clear();
            i.FieldByName(S("NOTA_REMESSA")).SetAsString(S(numero));
            EXPECT_THROW(j.edtNotaRemessaExit(j.edtNotaRemessa), Abort) << numero;
            EXPECT_EQ(mensagens.value(0), S("Atenção! Nota Remessa não localizada. Por favor verifique.")) << numero;
            EXPECT_TRUE(remessa.IsNull()) << numero;
        }
        mensagens.clear();
        i.FieldByName(S("QUANTIDADE_CONVERSAO")).SetAsFloat(101);
        j.B_Grava->Click();
        EXPECT_TRUE(mensagens.value(0).startsWith(S("Operação não permitida! A Categoria Nota Entrada está configurada")))
            << mensagens.value(0).toStdString();
        i.FieldByName(S("NOTA_REMESSA")).SetAsString(S("55501"));
        j.edtNotaRemessaExit(j.edtNotaRemessa);
        EXPECT_EQ(remessa.AsInteger(), 91301);
        i.FieldByName(S("NOTA_REMESSA")).Clear();
        j.edtNotaRemessaExit(j.edtNotaRemessa);
        EXPECT_TRUE(remessa.IsNull()) << "an empty box clears the remittance";
        i.FieldByName(S("NOTA_REMESSA")).SetAsString(S("55501"));
        j.edtNotaRemessaExit(j.edtNotaRemessa);
        j.B_Grava->Click();
    });
    testsupport::execAdmin("UPDATE kavro_mat.categoria_nota_entrada SET realizar_apontamento_ret_rem = 0"
                           " WHERE sequencial_categoria_entrada = 9101");
    EXPECT_EQ(valor(S("SELECT sequencial_nota_saida::text FROM kavro_mat.item_entrada WHERE sequencial_item_entrada = 911101")),
              S("91301"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// The product look-up draws a blocked product's row in red; the chosen
// product becomes the item's with its name, stock unit and purchase unit
// (the product code is read-only when the record window opens the item, so
// only a free code takes the choice).
TEST_F(ItemEntradaTest, PesquisaDeMaterialMarcaOBloqueado)
{
    testsupport::execAdmin("UPDATE kavro_mat.material SET bloqueado = 1 WHERE codigo_material = 75002");
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    QStringList vermelhos;
    outraJanela = [&](Form *w) {
        DBGrid *g = TF_PesquisaGlobal5->DBGrid1;
        if (w != TF_PesquisaGlobal5 || !g->OnCellColors)
            return ModalResult::Cancel;
        DataSet &q = *g->GetDataSet();
        Field &codigo = q.FieldByName(S("Código"));
        for (int linha = 0; linha < q.RecordCount(); ++linha)
            if (g->OnCellColors(linha, g->Columns().value(0), false).Text == QColor(Qt::red))
                vermelhos << g->Model()->ValueAt(linha, codigo).toString();
        return ModalResult::Cancel;
    };
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        j.b_fornecedorClick(j.b_fornecedor);
        j.Cancela();
    });
    outraJanela = nullptr;
    testsupport::execAdmin("UPDATE kavro_mat.material SET bloqueado = 0 WHERE codigo_material = 75002");
    EXPECT_EQ(vermelhos, QStringList{S("75002")});
    EXPECT_FALSE(TF_PesquisaGlobal5->DBGrid1->OnCellColors) << "the colours go with the look-up";
    std::exchange(TF_PesquisaGlobal5, nullptr)->Free();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A split line changed in its dialog is stored by the dialog's save, and the
// item's totals follow; under METODO_C a cost object only has to exist and be
// active; an account of the unified chart with one cost object fills and
// locks it.
TEST_F(ItemEntradaTest, LinhaDoRateioPeloDialogo)
{
    testsupport::execAdmin("UPDATE kavro_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1"
                           " WHERE sequencial_categoria_entrada = 9101;"
                           " INSERT INTO kavro_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada,"
                           " codigo_material, codigo_almoxarifado, sequencial_nota_entrada, codigo_empenho, valor)"
                           " VALUES (913902, 75001, 9131, 9111, '4.1.01', 1000)");
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        EXPECT_EQ(j.Label_Distribuido->text(), S("1.000,00"));
        outraJanela = [&](Form *w) {
            auto *d = dynamic_cast<TF_NotasEntradaDetalheItemObjetoCustoDetalhe *>(w);
            if (!d)
                return ModalResult::Cancel;
            EXPECT_EQ(d->Label2->text(), S("Empenho"));
            // Under the billing method METODO_C a cost object only has to exist and be active.
            testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = 'METODO_C'");
            Field &objeto = d->MainTable->FieldByName(S("CODIGO_OBJETO_CUSTO"));
            for (const auto &[codigo, mensagem] : {std::pair{9999, "Objeto Custo não cadastrado ou não permitido para o usuário!"},
                                                   std::pair{103, "Objeto de Custo não esta Ativo!!"}}) {
                mensagens.clear();
                objeto.SetAsInteger(codigo);
                EXPECT_THROW(d->DBEdit1Exit(d->DBEdit1), Abort) << codigo;
                EXPECT_EQ(mensagens.value(0), S(mensagem)) << codigo;
            }
            objeto.SetAsInteger(101);
            d->DBEdit1Exit(d->DBEdit1);
            EXPECT_EQ(d->MainTable->FieldByName(S("DESCRICAO_OBJETO_CUSTO")).AsString(), S("Manutenção"));
            testsupport::execAdmin("UPDATE kavro.config_kavro SET calculo_faturamento = NULL");
            // The account of the unified chart with one cost object fills and locks it.
            d->verifica_conta_contabil(S("3.5.01"));
            EXPECT_EQ(objeto.AsInteger(), 100);
            EXPECT_TRUE(d->DBEdit1->ReadOnly());
            EXPECT_FALSE(d->b_objeto_custo->isEnabled());
            objeto.Clear();
            d->DBEdit1->SetReadOnly(false);
            d->MainTable->FieldByName(S("VALOR")).SetAsFloat(1200);
            d->B_Grava->Click();
            return ModalResult::OK;
        };
        j.b_modify_obj_custo_empenhoClick(j.b_modify_obj_custo_empenho);
        outraJanela = nullptr;
        EXPECT_EQ(j.Label_Distribuido->text(), S("1.200,00"));
        mensagens.clear();
        EXPECT_TRUE(j.Close()) << mensagens.join(u'\n').toStdString();
    });
    EXPECT_EQ(valor(S("SELECT valor::text FROM kavro_mat.objeto_custo_item_entrada WHERE id_objeto_custo_item_entrada = 913902")),
              S("1200.00"));
    testsupport::execAdmin("DELETE FROM kavro_mat.objeto_custo_item_entrada WHERE id_objeto_custo_item_entrada = 913902;"
                           " UPDATE kavro_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 0"
                           " WHERE sequencial_categoria_entrada = 9101");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// An inactive warehouse is refused and cleared; the supplier's product code
// finds the product (kept when the code is read-only) and its purchase
// unit, an unknown one says so and keeps the product.
TEST_F(ItemEntradaTest, AlmoxarifadoECodigoDoFornecedor)
{
    testsupport::execAdmin("UPDATE kavro_mat.nota_entrada SET codigo_fornecedor = 7051 WHERE sequencial_nota_entrada = 9111");
    abreItem(9111, 911102, [&](TF_NotasEntradaDetalheItem &j) {
        DataSet &i = j.item();
        i.FieldByName(S("CODIGO_ALMOXARIFADO")).SetAsInteger(9132);
        EXPECT_THROW(j.DBEdit11Exit(j.DBEdit11), Abort);
        EXPECT_EQ(mensagens.value(0), S("Almoxarifado não cadastrado ou inativo no Sistema !"));
        EXPECT_TRUE(i.FieldByName(S("CODIGO_ALMOXARIFADO")).IsNull());
        i.FieldByName(S("CODIGO_ALMOXARIFADO")).SetAsInteger(9131);
        j.DBEdit11Exit(j.DBEdit11);
        EXPECT_EQ(i.FieldByName(S("NOME_ALMOXARIFADO")).AsString(), S("ALMOXARIFADO CENTRAL"));

        mensagens.clear();
        j.Edit1->SetText(S("XX-99"));
        j.Edit1Exit(j.Edit1);
        EXPECT_EQ(mensagens.value(0), S("Código Material Fornecedor não Cadastrado !"));
        EXPECT_EQ(i.FieldByName(S("CODIGO_MATERIAL")).AsInteger(), 91301);
        j.Edit1->SetText(S("MG-01"));
        j.Edit1Exit(j.Edit1);
        EXPECT_EQ(i.FieldByName(S("CODIGO_MATERIAL")).AsInteger(), 91301) << "the code is read-only from the record window";
        EXPECT_EQ(i.FieldByName(S("CODIGO_MATERIAL_FORNECEDOR")).AsString(), S("MG-01"));
        i.FieldByName(S("CODIGO_MATERIAL")).SetReadOnly(false);
        j.Edit1Exit(j.Edit1);
        EXPECT_EQ(i.FieldByName(S("CODIGO_MATERIAL")).AsInteger(), 75001);
        EXPECT_EQ(i.FieldByName(S("NOME_MATERIAL")).AsString(), S("MILHO EM GRÃO"));
        EXPECT_EQ(i.FieldByName(S("UNIDADE_ENTRADA")).AsString(), S("TN"));
        EXPECT_EQ(i.FieldByName(S("CODIGO_UNIDADE_MEDIDA")).AsString(), S("TN")) << "the supplier's purchase unit";
        EXPECT_EQ(j.Q_Unidade->RecordCount(), 2) << "bag and ton";
        i.FieldByName(S("CODIGO_MATERIAL")).SetReadOnly(true);
        j.Cancela();
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace

namespace {

// The split dialog's look-ups: the user's commitments in the company, and
// under the unified chart the company's visible accounts; the cost objects
// of the user (an account with several only those listed for it).
TEST_F(ItemEntradaTest, PesquisasDoDialogoDoRateio)
{
    TF_PesquisaGlobal = Form::CreateForm<TF_PesquisaGlobal_Class>(nullptr);
    testsupport::execAdmin("INSERT INTO kavro_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada,"
                           " codigo_material, codigo_almoxarifado, sequencial_nota_entrada, codigo_empenho, valor)"
                           " VALUES (913903, 75001, 9131, 9111, '4.1.01', 1200);"
                           " UPDATE kavro_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1"
                           " WHERE sequencial_categoria_entrada = 9101");
    QMap<QString, QStringList> listas;
    QString unificado;
    outraJanela = [&](Form *w) {
        if (w == TF_PesquisaGlobal) {
            Query &q = *TF_PesquisaGlobal->Query;
            QStringList codigos;
            for (q.First(); !q.Eof(); q.Next())
                codigos << q.Fields(1).AsString();
            listas[unificado + q.Fields(1).FieldName()] = codigos;
            return ModalResult::Cancel;
        }
        auto *d = dynamic_cast<TF_NotasEntradaDetalheItemObjetoCustoDetalhe *>(w);
        if (!d)
            return ModalResult::Cancel;
        for (const char *plano : {"0", "1"}) {
            unificado = S(plano);
            d->plano_contas_unificado = unificado.toInt();
            d->b_empenhoClick(d->b_empenho);
            d->b_objeto_custoClick(d->b_objeto_custo);
        }
        d->Cancela();
        return ModalResult::Cancel;
    };
    abreItem(9111, 911101, [&](TF_NotasEntradaDetalheItem &j) {
        j.b_modify_obj_custo_empenhoClick(j.b_modify_obj_custo_empenho);
        j.Cancela();
    });
    outraJanela = nullptr;
    testsupport::execAdmin("DELETE FROM kavro_mat.objeto_custo_item_entrada WHERE id_objeto_custo_item_entrada = 913903;"
                           " UPDATE kavro_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 0"
                           " WHERE sequencial_categoria_entrada = 9101");
    std::exchange(TF_PesquisaGlobal, nullptr)->Free();
    // By description: "Manutenção" before "Orçamento administrativo", and so on.
    EXPECT_EQ(listas.value(S("0Código Empenho")), (QStringList{S("4.1.01"), S("503"), S("509")}));
    EXPECT_EQ(listas.value(S("1Conta Contábil")), (QStringList{S("4.1.09"), S("4.1.01"), S("3.5.02"), S("3.5.01")}));
    EXPECT_EQ(listas.value(S("0Código")), (QStringList{S("101"), S("100")}));
    EXPECT_EQ(listas.value(S("1Código")), (QStringList{S("101"), S("100")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
