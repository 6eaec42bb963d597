// The other item kinds on the record window: the free-description,
// species and customer-return lists of the demo invoices, the checks before
// a line is posted and what follows it. Each line is changed the way its
// item window changes it: a detail window over the list whose save posts,
// applies, runs the commit hook and commits in one transaction.
#include "purchases/invoices/U_NotasEntradaDetalheItemDevolucao.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemGado.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemNota.h"
#include "purchases/invoices/tests/NotasEntradaFixture.h"

#include "foundation/lookups/C_PesquisaGlobal.h"

#include <QTest>

namespace {

using namespace notas_entrada_teste;
using testsupport::execAdmin;

class OutrosItensTest : public NotasEntradaTest
{
protected:
    void SetUp() override
    {
        NotasEntradaTest::SetUp();
        restaura();
    }
    void TearDown() override
    {
        restaura();
        NotasEntradaTest::TearDown();
    }

    // The demo lines and summaries of 9117, 9118 and 9119 as the other tests know them.
    static void restaura()
    {
        execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada IN (9117, 9118, 9119);"
                  " DELETE FROM kavro_mat.tributacao_entrada WHERE sequencial_nota_entrada IN (9117, 9118, 9119)"
                  " AND imposto_calculado = 1 AND origem = 'A' AND sequencial_tributacao_entrada NOT IN (911801);"
                  " INSERT INTO kavro_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,"
                  " codigo_tipo_imposto, codigo_tipo_tributacao, base_calculo, aliquota, imposto_creditado,"
                  " imposto_calculado, origem, codigo_natureza_operacao, destacado) VALUES"
                  " (911801, 9118, 1, 1, 850.00, 12, 102.00, 1, 'A', 1352, 1) ON CONFLICT DO NOTHING;"
                  " UPDATE kavro_pec.item_especie_nota SET quantidade = 42, valor_total = 84000, situacao_tributaria_icms = '000',"
                  " situacao_tributaria_ipi = '03', aliquota_ipi_nfe = 0, valor_ipi_nfe = 0, base_calculo_ipi = 84000,"
                  " codigo_situacao_tributaria = '000', base_calculo_icms = 84000, valor_icms_nfe = 10080,"
                  " icms_diferido = 0, codigo_natureza_operacao = 1101, situacao_tributaria_pis = '70',"
                  " situacao_tributaria_cofins = '70', base_calculo_pis = 84000, aliquota_percentual_pis = 0,"
                  " aliquota_percentual_cofins = 0, valor_pis_nfe = 0, valor_cofins_nfe = 0,"
                  " codigo_base_credito_piscofins = 2, codigo_tipo_credito_piscofins = 101"
                  " WHERE id_item_especie_nota = 911701;"
                  " UPDATE kavro_ven.devolucao_cliente_item SET codigo_natureza_operacao = 1202, quantidade = 4,"
                  " peso = 0, valor_unitario = 42.50, situacao_tributaria_pis = '50', situacao_tributaria_cofins = '50',"
                  " base_calculo_pis = 170, base_calculo_cofins = 170, situacao_tributaria_icms = '000',"
                  " aliquota_icms_nfe = 12, base_calculo_icms = 170, valor_icms_nfe = 20.40, situacao_tributaria_ipi = '03',"
                  " valor_seguro = 0, valor_frete = 0, desconto_promocional = 0, margem_lucro = 0, aliquota_icms_st = 0,"
                  " base_calculo_icms_st = 0, valor_icms_st = 0, aliquota_reducao_icms_st = 0, codigo_base_credito = 1,"
                  " codigo_tipo_credito = 101 WHERE id_devolucao_cliente_item = 911901;"
                  " UPDATE kavro_ven.devolucao_cliente_item SET codigo_natureza_operacao = 1202, quantidade = 3,"
                  " peso = 4, valor_unitario = 35.60, situacao_tributaria_pis = '50', situacao_tributaria_cofins = '50',"
                  " base_calculo_pis = 142.40, base_calculo_cofins = 142.40 WHERE id_devolucao_cliente_item = 911902;"
                  " UPDATE kavro_pec.item_descricao_nota SET peso = 12500, valor_unitario = 0.068, valor_icms_nfe = 102,"
                  " codigo_situacao_tributaria = '000', aliquota_icms = 12, icms_diferido = 0,"
                  " situacao_tributaria_ipi = '03', situacao_tributaria_pis = '50', situacao_tributaria_cofins = '50',"
                  " aliquota_percentual_pis = 1.65, aliquota_percentual_cofins = 7.6, valor_pis_nfe = 14.03,"
                  " valor_cofins_nfe = 64.60 WHERE id_item_descricao_nota = 911801");
        // A product sold by the kilo (the demo lines' NCMs are saved as they stand).
        execAdmin("UPDATE kavro_ven.produto SET codigo_unidade_medida = 'KG' WHERE codigo_produto = 9182");
    }

    // Changes the current line of a list through a detail window's save.
    void grava(Query *Lista, const std::function<void(DataSet &)> &Muda, const std::function<void(int)> &Gancho = {})
    {
        auto *j = new TF_DetailGrid5(nullptr);
        j->MainTable = Lista;
        j->OnCommit = Gancho;
        Lista->Edit();
        Muda(*Lista);
        j->B_Grava->Click();
        if (Lista->State() != DataSetState::Browse)
            Lista->Cancel();
        j->Free();
    }

    // The look-up's answer: the row of a code.
    static ModalResult escolhe(const char *Codigo)
    {
        DataSet &q = *TF_PesquisaGlobal5->DBGrid1->GetDataSet();
        return q.Locate(S("Código"), Variant(S(Codigo))) ? ModalResult::OK : ModalResult::Cancel;
    }

    QString resumo(int Nota)
    {
        return valor(QStringLiteral("SELECT COALESCE(string_agg(codigo_tipo_imposto || ':' || base_calculo || ':' ||"
                                    " imposto_creditado, ' ' ORDER BY codigo_tipo_imposto, base_calculo), '')"
                                    " FROM kavro_mat.tributacao_entrada WHERE sequencial_nota_entrada = %1"
                                    " AND imposto_calculado = 1 AND origem = 'A'")
                         .arg(Nota));
    }
    QString rotinas(int Nota)
    {
        return valor(QStringLiteral("SELECT COALESCE(string_agg(rotina, ' ' ORDER BY rotina), '')"
                                    " FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = %1")
                         .arg(Nota));
    }
};

// A species line is stored inside its save before the summary routine reads
// it: the summary shows the new ICMS, the ICMS CST is written to both
// columns and the COFINS CST follows the PIS CST.
TEST_F(OutrosItensTest, EspecieGravadaAntesDoResumo)
{
    abre(9117, [&](TF_NotasEntradaDetalhe &d) {
        ASSERT_EQ(d.Q_ItemEspecieNota->RecordCount(), 1);
        EXPECT_EQ(d.Q_ItemEspecieNota->FieldByName(S("DESCRICAO")).AsString(), S("BOI GORDO"));
        EXPECT_DOUBLE_EQ(d.Q_ItemEspecieNota->FieldByName(S("TOTAL DOS PRODUTOS")).AsFloat(), 84000);
        grava(d.Q_ItemEspecieNota, [](DataSet &l) {
            l.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("020"));
            l.FieldByName(S("BASE_CALCULO_ICMS")).SetAsFloat(70000);
            l.FieldByName(S("VALOR_ICMS_NFE")).SetAsFloat(8400);
            l.FieldByName(S("SITUACAO_TRIBUTARIA_PIS")).SetAsString(S("73"));
        });
        EXPECT_EQ(d.Q_ItemEspecieNota->State(), DataSetState::Browse);
    });
    EXPECT_EQ(valor(S("SELECT situacao_tributaria_icms || codigo_situacao_tributaria || situacao_tributaria_cofins ||"
                      " ':' || valor_icms_nfe FROM kavro_pec.item_especie_nota WHERE id_item_especie_nota = 911701")),
              S("02002073:8400.00"));
    EXPECT_EQ(resumo(9117), S("1:70000.00:8400.00"));
    EXPECT_EQ(rotinas(9117), S("GERA_TRIBUTACAO_RESUMIDA"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A failing summary routine takes the species line back with it: the error
// is shown, the line stays in edit in the window, the table keeps its value.
TEST_F(OutrosItensTest, FalhaDoResumoDesfazALinha)
{
    execAdmin("CREATE OR REPLACE FUNCTION public.falha_resumo() RETURNS trigger LANGUAGE plpgsql AS $$"
              " BEGIN IF NEW.rotina = 'GERA_TRIBUTACAO_RESUMIDA' THEN RAISE EXCEPTION 'resumo indisponível'; END IF;"
              " RETURN NEW; END $$;"
              " CREATE TRIGGER falha_resumo BEFORE INSERT ON kavro_mat.log_rotina_nota_entrada"
              " FOR EACH ROW EXECUTE FUNCTION public.falha_resumo()");
    const QString antes = resumo(9117);
    abre(9117, [&](TF_NotasEntradaDetalhe &d) {
        grava(d.Q_ItemEspecieNota, [](DataSet &l) { l.FieldByName(S("VALOR_ICMS_NFE")).SetAsFloat(1); });
    });
    execAdmin("DROP TRIGGER falha_resumo ON kavro_mat.log_rotina_nota_entrada");
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.value(0).contains(S("resumo indisponível"))) << erros.value(0).toStdString();
    EXPECT_EQ(valor(S("SELECT valor_icms_nfe::text FROM kavro_pec.item_especie_nota WHERE id_item_especie_nota = 911701")),
              S("10080.00"));
    EXPECT_EQ(resumo(9117), antes);
}

// The checks before a species line is posted: NCM, the deferral's range
// (0 and 100 pass), the CFOP required. A refusal stores nothing and calls
// nothing.
TEST_F(OutrosItensTest, VerificacoesDaEspecie)
{
    const struct {
        const char *campo;
        Variant valor;
        const char *mensagem; // none: stored
    } casos[] = {
        {"ICMS_DIFERIDO", Variant(100.01), "Atenção! Porcentagem de ICMS Diferido não pode ser maior 100%. Por favor verifique!"},
        {"ICMS_DIFERIDO", Variant(-0.01), "Atenção! Porcentagem de ICMS Diferido não pode ser Menor que 0(zero)%. Por favor verifique!"},
        {"CODIGO_NATUREZA_OPERACAO", Variant(), "Atenção! Não é possível gravar sem informar o \"CFOP\", verifique. !"},
        {"NCM", Variant(S("1234")), nullptr},
        {"ICMS_DIFERIDO", Variant(100.0), nullptr},
        {"ICMS_DIFERIDO", Variant(0.0), nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
        mensagens.clear();
        erros.clear();
        execAdmin("DELETE FROM kavro_mat.log_rotina_nota_entrada WHERE sequencial_nota_entrada = 9117");
        abre(9117, [&](TF_NotasEntradaDetalhe &d) {
            grava(d.Q_ItemEspecieNota, [&](DataSet &l) { l.FieldByName(S(c.campo)).SetValue(c.valor); });
        });
        if (qstrcmp(c.campo, "NCM") == 0) {
            // An unknown NCM is refused by the invoice's NCM rule.
            EXPECT_EQ(mensagens.size(), 1);
            EXPECT_EQ(rotinas(9117), QString());
            continue;
        }
        if (c.mensagem) {
            EXPECT_EQ(mensagens, QStringList{S(c.mensagem)});
            EXPECT_EQ(rotinas(9117), QString());
        } else {
            EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
            EXPECT_EQ(rotinas(9117), S("GERA_TRIBUTACAO_RESUMIDA"));
        }
    }
    EXPECT_EQ(valor(S("SELECT icms_diferido::text FROM kavro_pec.item_especie_nota WHERE id_item_especie_nota = 911701")),
              S("0.0000"));
}

// Customer-return lines: the total of a line by the kilo uses its weight
// (or the quantity when the weight is 0), rounded to cents; a changed line
// is stored inside its save with the COFINS CST and base of the PIS; an exit
// CFOP is refused with the library's message and stores nothing.
TEST_F(OutrosItensTest, LinhasDaDevolucao)
{
    abre(9119, [&](TF_NotasEntradaDetalhe &d) {
        Query *q = d.Q_Item_Devolucao;
        ASSERT_EQ(q->RecordCount(), 2);
        ASSERT_TRUE(q->Locate(S("ID_DEVOLUCAO_CLIENTE_ITEM"), Variant(911902.0)));
        EXPECT_DOUBLE_EQ(q->FieldByName(S("VALOR_TOTAL")).AsFloat(), 142.40) << "4 kg x 35.60";
        grava(q, [](DataSet &l) {
            l.FieldByName(S("PESO")).SetAsFloat(0);
            l.FieldByName(S("VALOR_UNITARIO")).SetAsFloat(35.555);
            l.FieldByName(S("SITUACAO_TRIBUTARIA_PIS")).SetAsString(S("73"));
            l.FieldByName(S("BASE_CALCULO_PIS")).SetAsFloat(106.67);
        });
        d.AbreOutrosItens();
        ASSERT_TRUE(q->Locate(S("ID_DEVOLUCAO_CLIENTE_ITEM"), Variant(911902.0)));
        EXPECT_DOUBLE_EQ(q->FieldByName(S("VALOR_TOTAL")).AsFloat(), 106.67) << "weight 0: 3 x 35.555";
        ASSERT_TRUE(q->Locate(S("ID_DEVOLUCAO_CLIENTE_ITEM"), Variant(911901.0)));
        grava(q, [](DataSet &l) { l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(5102); });
        EXPECT_EQ(q->State(), DataSetState::Browse);
    });
    EXPECT_EQ(valor(S("SELECT situacao_tributaria_cofins || ':' || base_calculo_cofins || ':' || peso FROM"
                      " kavro_ven.devolucao_cliente_item WHERE id_devolucao_cliente_item = 911902")),
              S("73:106.67:0.000"));
    EXPECT_EQ(valor(S("SELECT codigo_natureza_operacao::text FROM kavro_ven.devolucao_cliente_item"
                      " WHERE id_devolucao_cliente_item = 911901")),
              S("1202"));
    EXPECT_EQ(mensagens, QStringList{S("O CFOP informado não é de Entrada! Por favor, verifique! ")});
}

// A free-description line: the COFINS CST follows the PIS CST and the
// window's commit hook writes the summary of the lines inside the save.
TEST_F(OutrosItensTest, ItemDescricaoComResumo)
{
    abre(9118, [&](TF_NotasEntradaDetalhe &d) {
        ASSERT_EQ(d.Q_ItemNotaServico->RecordCount(), 1);
        EXPECT_DOUBLE_EQ(d.Q_ItemNotaServico->FieldByName(S("Valor Total")).AsFloat(), 850) << "12,500 kg x 0.068";
        grava(d.Q_ItemNotaServico, [](DataSet &l) {
            l.FieldByName(S("SITUACAO_TRIBUTARIA_PIS")).SetAsString(S("73"));
            l.FieldByName(S("PESO")).SetAsFloat(10000);
            l.FieldByName(S("VALOR_ICMS_NFE")).SetAsFloat(81.60);
        }, [&](int) { d.GeraTributacaoItemDescricao(); });
        EXPECT_EQ(d.Q_Grid_Tributacao->State(), DataSetState::Browse);
    });
    EXPECT_EQ(valor(S("SELECT situacao_tributaria_cofins FROM kavro_pec.item_descricao_nota"
                      " WHERE id_item_descricao_nota = 911801")),
              S("73"));
    EXPECT_EQ(resumo(9118), S("1:680.00:81.60"));
    EXPECT_EQ(rotinas(9118), S("GERA_TRIB_GADO_AVULSA"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The species window over a line of 5 head at 2,000 (10,000): the opening
// recomputes ICMS at 12 % (base 10,000, value 1,200 whatever was stored), a
// deferral of 25 % under a CST that allows it gives 900; an untaxed IPI code
// puts the IPI value held (500 at 5 %) into the base; a CFOP of another state is
// refused with its message; the save stores the line and the summary.
TEST_F(OutrosItensTest, JanelaDaEspecie)
{
    execAdmin("UPDATE kavro_pec.item_especie_nota SET quantidade = 5, valor_total = 10000, base_calculo_icms = 1,"
              " valor_icms_nfe = 1, situacao_tributaria_ipi = '00', valor_ipi_nfe = 0, aliquota_ipi_nfe = 5"
              " WHERE id_item_especie_nota = 911701");
    QStringList passos;
    outra = [&](Form *w) {
        auto *j = dynamic_cast<TF_NotasEntradaDetalheItemEspecie *>(w);
        if (!j)
            return ModalResult::Cancel;
        DataSet &l = *j->MainTable;
        const auto v = [&](const char *c) { return l.FieldByName(S(c)).AsFloat(); };
        passos << QStringLiteral("abertura %1/%2 ipi %3/%4")
                      .arg(v("BASE_CALCULO_ICMS")).arg(v("VALOR_ICMS_NFE")).arg(v("BASE_CALCULO_IPI")).arg(v("VALOR_IPI_NFE"));
        EXPECT_TRUE(j->DBEdit2->isReadOnly());
        EXPECT_FALSE(j->Edt_IcmsDiferido->isEnabled()) << "CST 000 allows no deferral";
        l.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("051"));
        j->DBEdit20Exit(nullptr);
        EXPECT_TRUE(j->Edt_IcmsDiferido->isEnabled());
        l.FieldByName(S("ICMS_DIFERIDO")).SetAsFloat(25);
        j->Edt_IcmsDiferido->OnExit(nullptr);
        passos << QStringLiteral("diferido %1").arg(v("VALOR_ICMS_NFE"));
        l.FieldByName(S("SITUACAO_TRIBUTARIA_IPI")).SetAsString(S("03"));
        j->DBEdit38Exit(nullptr);
        passos << QStringLiteral("ipi %1/%2").arg(v("BASE_CALCULO_IPI")).arg(v("VALOR_IPI_NFE"));
        l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(2101);
        EXPECT_THROW(j->DBEdit18Exit(nullptr), Abort);
        l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(1101);
        j->DBEdit18Exit(nullptr);
        j->B_Grava->Click();
        return ModalResult::None;
    };
    abre(9117, [&](TF_NotasEntradaDetalhe &d) { d.SpeedButton3->Click(); });
    EXPECT_EQ(passos, (QStringList{S("abertura 10000/1200 ipi 10000/500"), S("diferido 900"), S("ipi 10500/0")}));
    // The new taxed CST over a filled base asks before recomputing.
    EXPECT_EQ(mensagens, (QStringList{S(taxrules::TextoPerguntaReprocessar),
                                      S("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!")}));
    EXPECT_EQ(valor(S("SELECT codigo_situacao_tributaria || situacao_tributaria_icms || ':' || valor_icms_nfe::text"
                      " || ':' || base_calculo_ipi::text FROM kavro_pec.item_especie_nota WHERE id_item_especie_nota = 911701")),
              S("051051:900.00:10500.00"));
    EXPECT_EQ(resumo(9117), S("1:10000.00:900.00"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The free-description window over the line of 9118 (by the kilo): 12.5 kg
// at 4 give 50 whatever the quantity; an untaxed ICMS code closes and zeroes
// rate, value and deferral; at 1,000 an 18 % ICMS with 40 % deferred is 108
// (180 without); an untaxed PIS/COFINS code zeroes both rates. The save
// stores the line and the commit hook writes its summary.
TEST_F(OutrosItensTest, JanelaDoItemDescricao)
{
    QStringList passos;
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    outra = [&](Form *w) {
        if (w == TF_PesquisaGlobal5)
            return escolhe("73");
        auto *j = dynamic_cast<TF_NotasEntradaDetalheItemNota *>(w);
        if (!j)
            return ModalResult::Cancel;
        DataSet &l = *j->MainTable;
        const auto v = [&](const char *c) { return l.FieldByName(S(c)).AsFloat(); };
        const auto muda = [&](const char *c, const Variant &x) { l.FieldByName(S(c)).SetValue(x); };
        EXPECT_FALSE(j->DBEdit1->isEnabled());
        EXPECT_EQ(l.FieldByName(S("DESCRICAO_SITUACAO_IPI")).AsString(), S("ENTRADA NÃO TRIBUTADA"));
        EXPECT_EQ(j->pcTrbutacao->ActivePage(), j->tbsIcms);
        muda("PESO", Variant(12.5));
        muda("VALOR_UNITARIO", Variant(4.0));
        j->TotalExit();
        passos << QStringLiteral("kg %1").arg(v("Valor Total"));
        muda("CODIGO_SITUACAO_TRIBUTARIA", Variant(S("040")));
        j->DBEdit9Exit();
        passos << QStringLiteral("isenta %1/%2/%3 %4")
                      .arg(v("ALIQUOTA_ICMS")).arg(v("VALOR_ICMS_NFE")).arg(v("ICMS_DIFERIDO")).arg(j->DBEdit6->isEnabled());
        muda("PESO", Variant(250.0));
        j->TotalExit();
        muda("CODIGO_SITUACAO_TRIBUTARIA", Variant(S("051")));
        j->DBEdit9Exit();
        EXPECT_TRUE(j->DBEdit6->isEnabled());
        EXPECT_TRUE(j->Edt_IcmsDiferido->isEnabled());
        muda("ALIQUOTA_ICMS", Variant(18.0));
        j->DBEdit6Exit();
        passos << QStringLiteral("icms %1").arg(v("VALOR_ICMS_NFE"));
        muda("ICMS_DIFERIDO", Variant(40.0));
        j->Edt_IcmsDiferido->OnExit(nullptr);
        passos << QStringLiteral("diferido %1").arg(v("VALOR_ICMS_NFE"));
        j->btnSituacaoTributariaPisCofins->Click();
        EXPECT_EQ(l.FieldByName(S("SITUACAO_TRIBUTARIA_COFINS")).AsString(), S("73")) << "the look-up writes both";
        passos << QStringLiteral("pis %1/%2 %3").arg(v("ALIQUOTA_PERCENTUAL_PIS")).arg(v("VALOR_COFINS_NFE"))
                      .arg(l.FieldByName(S("ST_PIS_COFINS")).AsString());
        j->B_Grava->Click();
        return ModalResult::None;
    };
    abre(9118, [&](TF_NotasEntradaDetalhe &d) { d.SpeedButton2->Click(); });
    std::exchange(TF_PesquisaGlobal5, nullptr)->Free();
    EXPECT_EQ(passos, (QStringList{S("kg 50"), S("isenta 0/0/0 0"), S("icms 180"), S("diferido 108"),
                                   S("pis 0/0 OPERAÇÃO DE AQUISIÇÃO A ALÍQUOTA ZERO")}));
    EXPECT_EQ(valor(S("SELECT peso || ':' || codigo_situacao_tributaria || ':' || valor_icms_nfe || ':' ||"
                      " situacao_tributaria_cofins FROM kavro_pec.item_descricao_nota WHERE id_item_descricao_nota = 911801")),
              S("250.000:051:108.00:73"));
    EXPECT_EQ(rotinas(9118), S("GERA_TRIB_GADO_AVULSA"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A line without IPI code is refused as the window opens: the message, the
// IPI tab and its box; the rest of the opening is skipped and the window
// stays usable (closing it keeps the line as stored).
TEST_F(OutrosItensTest, ItemDescricaoSemIpi)
{
    execAdmin("UPDATE kavro_pec.item_descricao_nota SET situacao_tributaria_ipi = NULL WHERE id_item_descricao_nota = 911801");
    bool abaIpi = false;
    outra = [&](Form *w) {
        if (auto *j = dynamic_cast<TF_NotasEntradaDetalheItemNota *>(w))
            abaIpi = j->pcTrbutacao->ActivePage() == j->tbsIpi;
        return ModalResult::Cancel;
    };
    abre(9118, [&](TF_NotasEntradaDetalhe &d) { d.SpeedButton2->Click(); });
    EXPECT_EQ(mensagens, QStringList{S("Situação Tributária do IPI inválida!")});
    EXPECT_TRUE(abaIpi);
    EXPECT_EQ(rotinas(9118), QString());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The customer-return window over a line of 4 x 250 (1,000) with a 10 %
// promotional discount: 20 of insurance recomputes every tax (ICMS base 920,
// value 110.40); a CFOP of another state is refused ("este CFOP"), one
// without credit parameters clears the credit codes, the line's own CFOP
// (unchanged since the box was entered) fills the empty ones again; a CST with ICMS ST, 50 of freight, a 30 % margin and an
// ST rate of 18 give the ST base 1,365 and value 125.70. The save stores the
// line and the invoice's values are recomputed once the window closes.
TEST_F(OutrosItensTest, JanelaDaDevolucao)
{
    execAdmin("UPDATE kavro_ven.devolucao_cliente_item SET valor_unitario = 250, desconto_promocional = 10"
              " WHERE id_devolucao_cliente_item = 911901;"
              " INSERT INTO kavro_mat.natureza_operacao (codigo_natureza_operacao, nome, tipo_natureza, operacao)"
              " VALUES (1949, 'OUTRA ENTRADA NÃO ESPECIFICADA', 'DE', 'E') ON CONFLICT DO NOTHING");
    QStringList passos;
    outra = [&](Form *w) {
        auto *j = dynamic_cast<TF_NotasEntradaDetalheItemDevolucao *>(w);
        if (!j)
            return ModalResult::Cancel;
        DataSet &l = *j->MainTable;
        const auto v = [&](const char *c) {
            const Field &f = l.FieldByName(S(c));
            return f.IsNull() ? QString() : QString::number(f.AsFloat());
        };
        // A watched box typed into: enter, the new value, exit.
        const auto digita = [&](DBEdit *e, const char *c, const Variant &x) {
            e->OnEnter(e);
            l.FieldByName(S(c)).SetValue(x);
            e->OnExit(e);
        };
        EXPECT_TRUE(l.FieldByName(S("ID_DEVOLUCAO_CLIENTE_ITEM")).AsFloat() == 911901);
        EXPECT_FALSE(j->B_Novo->isVisible());
        digita(j->DBEditSeguro, "VALOR_SEGURO", Variant(20.0));
        passos << QStringLiteral("icms %1/%2/%3").arg(v("BASE_CALCULO_ICMS"), v("VALOR_ICMS_NFE"), v("BASE_ICMS_ISENTAS_OUTRAS"));
        j->DBEditCFOPEnter();
        l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(2202);
        EXPECT_THROW(j->DBEditCFOPExit(), Abort);
        l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(1949);
        EXPECT_THROW(j->DBEditCFOPExit(), Abort);
        passos << QStringLiteral("sem credito %1/%2").arg(v("CODIGO_BASE_CREDITO"), v("CODIGO_TIPO_CREDITO"));
        l.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(1202);
        j->DBEditCFOPExit();
        passos << QStringLiteral("credito %1/%2 %3").arg(v("CODIGO_BASE_CREDITO"), v("CODIGO_TIPO_CREDITO"),
                                                        l.FieldByName(S("DESCRICAO_NATUREZA_OPERACAO")).AsString());
        l.FieldByName(S("DESCONTO_PROMOCIONAL")).SetAsFloat(0);
        l.FieldByName(S("VALOR_SEGURO")).SetAsFloat(0);
        l.FieldByName(S("MARGEM_LUCRO")).SetAsFloat(30);
        digita(j->DBEdtSTributariaICMS, "SITUACAO_TRIBUTARIA_ICMS", Variant(S("010")));
        EXPECT_TRUE(j->DBEdtAliquotaICMSST->isEnabled());
        digita(j->DBEditFrete, "VALOR_FRETE", Variant(50.0));
        digita(j->DBEdtAliquotaICMSST, "ALIQUOTA_ICMS_ST", Variant(18.0));
        passos << QStringLiteral("st %1/%2").arg(v("BASE_CALCULO_ICMS_ST"), v("VALOR_ICMS_ST"));
        j->B_Grava->Click();
        return ModalResult::None;
    };
    abre(9119, [&](TF_NotasEntradaDetalhe &d) {
        ASSERT_TRUE(d.Q_Item_Devolucao->Locate(S("ID_DEVOLUCAO_CLIENTE_ITEM"), Variant(911901.0)));
        d.b_modifica_item_devolucao->Click();
    });
    EXPECT_EQ(passos, (QStringList{S("icms 920/110.4/920"), S("sem credito /"),
                                   S("credito 1/101 DEVOLUÇÃO DE VENDA DE MERCADORIA"), S("st 1365/125.7")}));
    EXPECT_EQ(mensagens,
              (QStringList{S("Não pode utilizar este CFOP, pois não é de Dentro do Estado!"),
                           S("É necessário parametrizar a Base de Crédito e o Tipo de Crédito no cadastro de Natureza"
                             " de Operação, para o CFOP 1949! Por favor, verifique!")}));
    EXPECT_EQ(valor(S("SELECT situacao_tributaria_icms || ':' || base_calculo_icms_st || ':' || valor_icms_st || ':' ||"
                      " valor_frete FROM kavro_ven.devolucao_cliente_item WHERE id_devolucao_cliente_item = 911901")),
              S("010:1365.00:125.70:50.00"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The species window's codes: 10 head instead of 42 give the total 20,000
// and the ICMS recomputed from it; a new PIS/COFINS code chosen in the
// look-up takes the company's non-cumulative default rates (its regime is
// empty) and the values follow on the total; a species chosen with F3 in its
// locked box and the credit codes are described (an empty credit base as 0,
// none). The save stores them.
TEST_F(OutrosItensTest, CodigosDaEspecie)
{
    QStringList passos;
    const char *escolhido = "50";
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    outra = [&](Form *w) {
        if (w == TF_PesquisaGlobal5)
            return escolhe(escolhido);
        auto *j = dynamic_cast<TF_NotasEntradaDetalheItemEspecie *>(w);
        if (!j)
            return ModalResult::Cancel;
        DataSet &l = *j->MainTable;
        const auto v = [&](const char *c) { return l.FieldByName(S(c)).AsString(); };
        const auto n = [&](const char *c) { return QString::number(l.FieldByName(S(c)).AsFloat()); };
        EXPECT_FALSE(j->SpeedButton2->isEnabled()) << "the top panel is locked";
        l.FieldByName(S("QUANTIDADE")).SetAsFloat(10);
        j->DBEdit2Exit(nullptr);
        passos << QStringLiteral("total %1 icms %2").arg(n("VALOR_TOTAL"), n("VALOR_ICMS_NFE"));
        j->b_sit_pis_cofins->Click();
        passos << QStringLiteral("pis %1 %2/%3 %4/%5").arg(v("DESCRICAO_SITUACAO_PIS_COFINS"), n("ALIQUOTA_PERCENTUAL_PIS"),
                                                         n("ALIQUOTA_PERCENTUAL_COFINS"), n("VALOR_PIS_NFE"),
                                                         n("VALOR_COFINS_NFE"));
        // F3 in the locked species box still opens its look-up.
        escolhido = "2";
        QTest::keyClick(j->DBEdit1, Qt::Key_F3);
        l.FieldByName(S("CODIGO_BASE_CREDITO_PISCOFINS")).SetAsInteger(1);
        j->DBEdit49Exit(nullptr);
        passos << v("DESCRICAO") + u'/' + v("DESCRICAO_BASE_CREDITO");
        l.FieldByName(S("CODIGO_BASE_CREDITO_PISCOFINS")).Clear();
        j->DBEdit49Exit(nullptr);
        l.FieldByName(S("CODIGO_TIPO_CREDITO_PISCOFINS")).Clear();
        j->DBEdit50Exit(nullptr);
        passos << QStringLiteral("credito '%1' '%2'").arg(v("DESCRICAO_BASE_CREDITO"), v("DESCRICAO_TIPO_CREDITO"));
        l.FieldByName(S("CODIGO_BASE_CREDITO_PISCOFINS")).SetAsInteger(2);
        l.FieldByName(S("CODIGO_TIPO_CREDITO_PISCOFINS")).SetAsInteger(101);
        j->B_Grava->Click();
        return ModalResult::None;
    };
    abre(9117, [&](TF_NotasEntradaDetalhe &d) { d.SpeedButton3->Click(); });
    std::exchange(TF_PesquisaGlobal5, nullptr)->Free();
    EXPECT_EQ(passos, (QStringList{S("total 20000 icms 2400"), S("pis Operação com Direito a Crédito 1.65/7.6 330/1520"),
                                   S("VACA GORDA/AQUISIÇÃO DE BENS PARA REVENDA"), S("credito '' ''")}));
    EXPECT_EQ(valor(S("SELECT quantidade || ':' || valor_total || ':' || situacao_tributaria_cofins || ':' ||"
                      " aliquota_percentual_pis || ':' || valor_cofins_nfe FROM kavro_pec.item_especie_nota"
                      " WHERE id_item_especie_nota = 911701")),
              S("10:20000.00:50:1.6500:1520.00"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
