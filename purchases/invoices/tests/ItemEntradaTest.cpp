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
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include "platform/types/Exception.h"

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
            "CREATE TABLE IF NOT EXISTS public.item_entrada_9111 AS"
            " SELECT * FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111;"
            " DELETE FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111;"
            " INSERT INTO kavro_mat.item_entrada SELECT * FROM public.item_entrada_9111;"
            " DELETE FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9111;"
            " UPDATE kavro_mat.nota_entrada SET substituicao_icms = NULL, descontos = 0"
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
        j.B_Grava->Click();
    }, [&](TF_NotasEntradaDetalhe &d) {
        EXPECT_FALSE(d.v_AlterouQuery);
        EXPECT_DOUBLE_EQ(d.MainTable->FieldByName(S("SUBSTITUICAO_ICMS")).AsFloat(), 7.5);
    });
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
