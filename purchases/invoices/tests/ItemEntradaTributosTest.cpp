// The tax tabs of the product item window on the corn item of demo invoice
// 9111 (1,200.00 under CST 000 at 12 %, IPI 49, PIS/COFINS 50): the
// enter/exit pairs and the values they recompute, the release switches (a
// click recomputes, a change by the program does not), the nested
// recomputation of the highlighted ICMS, the refused relief rate, the
// value-added tax of country mode and the DIEF list.
#include "purchases/invoices/U_NotasEntradaDetalheItem.h"
#include "purchases/invoices/U_NotasEntradaDetalheItemTributos.h"
#include "purchases/invoices/tests/NotasEntradaFixture.h"
#include "testsupport/WindowPicture.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"

namespace {

using namespace notas_entrada_teste;

class ItemEntradaTributosTest : public NotasEntradaTest
{
protected:
    void SetUp() override
    {
        NotasEntradaTest::SetUp();
        // Every test starts from the demo items of invoice 9111 (the snapshot
        // the item tests of the binary share) and the demo's supplier and company.
        testsupport::execAdmin(
            "DO $$ BEGIN IF to_regclass('public.item_entrada_9111') IS NULL THEN"
            " CREATE TABLE public.item_entrada_9111 AS"
            " SELECT * FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111; END IF; END $$;"
            " DELETE FROM kavro_mat.item_entrada WHERE sequencial_nota_entrada = 9111;"
            " INSERT INTO kavro_mat.item_entrada SELECT * FROM public.item_entrada_9111;"
            " UPDATE kavro_mat.nota_entrada SET substituicao_icms = NULL, descontos = 0, codigo_fornecedor = 10"
            " WHERE sequencial_nota_entrada = 9111;"
            " UPDATE kavro_mat.fornecedor SET liminar_excluir_icms_base_pis = '0' WHERE codigo_fornecedor = 10;"
            " UPDATE kavro_mat.fornecedor SET forma_calculo_difal = 'U' WHERE codigo_fornecedor = 10;"
            " UPDATE kavro_fis.classificacao_fiscal SET id_classificacao_fiscal = NULL WHERE codigo_ncm = '1005.90.10';"
            " UPDATE kavro_ven.entidade SET tipo_entidade = NULL,"
            " cpf_cnpj = NULLIF(cpf_cnpj, '11222333000181')"
            " WHERE id_entidade = (SELECT id_entidade FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 10);"
            " UPDATE kavro_fis.empresa SET deduz_icms_pis = 0 WHERE codigo_empresa = 1;"
            " UPDATE kavro.config_kavro SET codigo_pais_empresa = 55");
    }

    // The corn item in the item window; `acao` runs there, then both windows are cancelled.
    void abreMilho(const std::function<void(TF_NotasEntradaDetalheItem &, TributosItem &)> &acao)
    {
        bool aberta = false;
        outra = [&](Form *w) {
            if (auto *j = dynamic_cast<TF_NotasEntradaDetalheItem *>(w)) {
                aberta = true;
                acao(*j, *j->Tributos);
                j->Cancela();
            }
            return outraDaPesquisa ? outraDaPesquisa(w) : ModalResult::Cancel;
        };
        abre(9111, [](TF_NotasEntradaDetalhe &d) {
            ASSERT_TRUE(d.Q_Item_Entrada->Locate(S("SEQUENCIAL_ITEM_ENTRADA"), Variant(911101.0)));
            d.b_modifica_item->Click();
            d.Cancela();
        });
        outra = nullptr;
        EXPECT_TRUE(aberta) << "the item window did not open";
    }

    // Enter, the typed value, exit: as the clerk passes through a box.
    static void digita(DBEdit *caixa, DataSet &i, const char *coluna, const Variant &v)
    {
        if (caixa->OnEnter)
            caixa->OnEnter(caixa);
        i.FieldByName(S(coluna)).SetValue(v);
        if (caixa->OnExit)
            caixa->OnExit(caixa);
    }
    // The look-up dialogs the item window opens (none: cancelled).
    std::function<ModalResult(Form *)> outraDaPesquisa;
    static double v(DataSet &i, const char *coluna) { return i.FieldByName(S(coluna)).AsFloat(); }
};

// The values the library's tables give, through the boxes: a deferral of 40 %
// on a base of 1000 at 12 % gives 72; a price list of 2.5 x 3 gives an empty
// base 7.50; freight is spread over the products alone (800 of products, 200
// of services: 50 of a freight of 100) and the discount over both (40 of 100).
TEST_F(ItemEntradaTributosTest, ValoresPelasCaixas)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        EXPECT_EQ(i.State(), DataSetState::Edit);
        digita(t.DBEdit23, i, "CODIGO_SITUACAO_TRIBUTARIA", Variant(S("051")));
        EXPECT_TRUE(t.edtIcmsDiferido->isEnabled()) << "051 defers";
        digita(t.DBEdit4, i, "BASE_CALCULO_ICMS", Variant(1000.0));
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 120);
        digita(t.edtIcmsDiferido, i, "ICMS_DIFERIDO", Variant(40.0));
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 72);

        // Back to 000: the deferral box closes, the deferred part becomes 0.
        digita(t.DBEdit23, i, "CODIGO_SITUACAO_TRIBUTARIA", Variant(S("000")));
        EXPECT_FALSE(t.edtIcmsDiferido->isEnabled());
        EXPECT_DOUBLE_EQ(v(i, "ICMS_DIFERIDO"), 0);
        EXPECT_FALSE(t.DBEdit20->isEnabled()) << "000 has no reduction";

        // The price list for an emptied base, whatever the merchandise value.
        i.FieldByName(S("MODALIDADE_ICMS")).SetAsInteger(1);
        i.FieldByName(S("VALOR_UNITARIO_PAUTA")).SetAsFloat(2.5);
        i.FieldByName(S("QUANTIDADE_CONVERSAO")).SetAsFloat(3);
        digita(t.DBEdit4, i, "BASE_CALCULO_ICMS", Variant());
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_ICMS"), 7.50);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 0.9);
        i.FieldByName(S("MODALIDADE_ICMS")).SetAsInteger(0);

        // Freight over products, discount over products and services.
        DataSet &n = j.nota();
        n.FieldByName(S("TOTAL_PRODUTOS")).SetAsFloat(800);
        n.FieldByName(S("VALOR_SERVICO")).SetAsFloat(200);
        n.FieldByName(S("FRETE")).SetAsFloat(100);
        n.FieldByName(S("DESCONTOS")).SetAsFloat(100);
        j.DBEdit14Enter(j.DBEdit14);
        i.FieldByName(S("VALOR_MERCADORIA")).SetAsFloat(400);
        j.DBEdit14Exit(j.DBEdit14);
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_ICMS"), 410) << "400 + 50 - 40";
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 49.2);
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_IPI"), 410) << "IPI 49 is not taxed: VALOR_IPI + M";
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_PIS"), 410);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_PIS_NFE"), 1.65 * 410 / 100);

        // An invoice without products nor services shares nothing.
        n.FieldByName(S("TOTAL_PRODUTOS")).SetAsFloat(0);
        n.FieldByName(S("VALOR_SERVICO")).SetAsFloat(0);
        j.DBEdit14Enter(j.DBEdit14);
        i.FieldByName(S("VALOR_MERCADORIA")).SetAsFloat(500);
        j.DBEdit14Exit(j.DBEdit14);
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_ICMS"), 500);

        // An unknown code is refused on its tab, the rest of the exit abandoned.
        t.DBEdit23->OnEnter(t.DBEdit23);
        i.FieldByName(S("CODIGO_SITUACAO_TRIBUTARIA")).SetAsString(S("999"));
        EXPECT_THROW(t.DBEdit23->OnExit(t.DBEdit23), Abort);
        EXPECT_EQ(mensagens.value(mensagens.size() - 1),
                  S("Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!"));
        EXPECT_EQ(j.PageControl2->ActivePage(), j.TabIcms);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "Liberado" freezes a value against recomputation: a box left unchanged or a
// value the program sets keeps the switch ticked; a changed box unticks it
// and recomputes. A switch changed by the program runs its handler without
// recomputing; the clerk's click recomputes.
TEST_F(ItemEntradaTributosTest, LiberacaoSoPelaMudancaOuPeloClique)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        DBCheckBox *liberado = t.chkLiberadoICMS;
        ASSERT_FALSE(liberado->Checked());
        EXPECT_TRUE(t.DBEdit5->isReadOnly()) << "locked at show";
        liberado->click();
        EXPECT_EQ(i.FieldByName(S("LIBERADO_VALOR_ICMS_NFE")).AsInteger(), 1);
        EXPECT_FALSE(t.DBEdit5->isReadOnly());
        EXPECT_EQ(t.DBEdit5->palette().color(QPalette::Base), QColor(255, 255, 174));
        i.FieldByName(S("VALOR_ICMS_NFE")).SetAsFloat(100);
        j.PageControl2->SetActivePage(j.TabIcms);
        EXPECT_FALSE(testsupport::windowPicture(j.PageControl2, QStringLiteral(VALTRINO_TEST_OUT), S("nota_entrada_item_icms")).isNull());

        // Passing through the rate, the reduction and the base without a change.
        for (DBEdit *caixa : {t.DBEdit18, t.DBEdit4}) {
            caixa->OnEnter(caixa);
            caixa->OnExit(caixa);
        }
        // The program's own changes: the merchandise value's refresh without a change.
        j.DBEdit14Enter(j.DBEdit14);
        j.DBEdit14Exit(j.DBEdit14);
        EXPECT_TRUE(liberado->Checked());
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 100) << "a released value is not recomputed";

        // A switch reset by the program: its handler runs, nothing is recomputed.
        const int antes = t.ExecucoesVerificaSituacao;
        t.chkLiberadoISS->setChecked(false);
        t.chkLiberadoICMSClick(t.chkLiberadoISS, false);
        EXPECT_EQ(t.ExecucoesVerificaSituacao, antes);

        // A changed base unticks it and recomputes the value from the new base.
        digita(t.DBEdit4, i, "BASE_CALCULO_ICMS", Variant(1000.0));
        EXPECT_FALSE(liberado->Checked());
        EXPECT_EQ(i.FieldByName(S("LIBERADO_VALOR_ICMS_NFE")).AsInteger(), 0);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 120);
        EXPECT_TRUE(t.DBEdit5->isReadOnly());

        // Ticking the base's switch by hand recomputes the value, not the base;
        // unticking recomputes the base from the merchandise value.
        t.chkLiberadaBaseICMS->click();
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_ICMS"), 1000);
        EXPECT_FALSE(t.DBEdit4->isReadOnly());
        t.chkLiberadaBaseICMS->click();
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_ICMS"), 1200);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 144);
        EXPECT_EQ(i.FieldByName(S("TRIBUTACAO_ALTERADA_MANUAL")).AsInteger(), 0);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Under the supplier's injunction, with a company that deducts ICMS from the
// PIS base: a new ICMS rate recomputes the ICMS value, whose change copies it
// to the highlighted ICMS and recomputes PIS/COFINS once, nested.
TEST_F(ItemEntradaTributosTest, RecalculoAninhadoDoIcmsDestacadoUmaVez)
{
    testsupport::execAdmin("UPDATE kavro_mat.fornecedor SET liminar_excluir_icms_base_pis = '1' WHERE codigo_fornecedor = 10;"
                           " UPDATE kavro_fis.empresa SET deduz_icms_pis = 1 WHERE codigo_empresa = 1");
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        const int antes = t.ExecucoesVerificaSituacao;
        digita(t.DBEdit18, i, "ICMS", Variant(10.0));
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 120);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_DESTACADO_NFE"), 120);
        EXPECT_EQ(t.ExecucoesVerificaSituacao - antes, 2) << "the exit's run and the nested one";
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_PIS"), 1080);
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_COFINS"), 1200);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_PIS_NFE"), 1.65 * 1080 / 100);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A relief rate of 100 or more would divide by zero: refused on leaving the box.
TEST_F(ItemEntradaTributosTest, DesoneracaoDeCemRecusada)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        t.DBEdit25->OnEnter(t.DBEdit25);
        i.FieldByName(S("ALIQUOTA_DESONERACAO")).SetAsFloat(100);
        EXPECT_THROW(t.DBEdit25->OnExit(t.DBEdit25), Abort);
        EXPECT_EQ(mensagens.value(0), S("A alíquota de desoneração deve ser menor que 100%. Por favor verifique!"));
        EXPECT_DOUBLE_EQ(v(i, "VALOR_DESONERACAO"), 0);
    });
}

// Country mode: only "IVA", on the ICMS columns; a new rate recomputes the value.
TEST_F(ItemEntradaTributosTest, ModoDoPaisIva)
{
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 5860");
    lista->Q_ConfigKavro->Close();
    lista->Q_ConfigKavro->Open();
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        EXPECT_EQ(j.PageControl2->ActivePage(), j.TabIva);
        EXPECT_FALSE(j.PageControl2->isTabVisible(j.PageControl2->indexOf(j.TabIcms)));
        digita(t.DBEditAliquotaIVA, i, "ICMS", Variant(10.0));
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 120);
        // The base typed by hand: the value follows it.
        digita(t.DBEditBaseIVA, i, "BASE_CALCULO_ICMS", Variant(500.0));
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ICMS_NFE"), 50);
    });
    testsupport::execAdmin("UPDATE kavro.config_kavro SET codigo_pais_empresa = 55");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The other switches: ISS needs a base and a rate above 0; PIS/COFINS need a
// CST; the relief value's box is enabled exactly while its switch is ticked.
TEST_F(ItemEntradaTributosTest, OutrasLiberacoes)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        t.chkLiberadoISS->click();
        EXPECT_FALSE(t.chkLiberadoISS->Checked()) << "no ISS base nor rate";
        EXPECT_TRUE(t.DBEdit60->isReadOnly());
        i.FieldByName(S("BASE_CALCULO_ISS")).SetAsFloat(100);
        i.FieldByName(S("ALIQUOTA_ISS")).SetAsFloat(5);
        t.chkLiberadoISS->click();
        EXPECT_TRUE(t.chkLiberadoISS->Checked());
        EXPECT_FALSE(t.DBEdit60->isReadOnly());
        i.FieldByName(S("VALOR_ISS")).SetAsFloat(7);
        t.chkLiberadoISS->click();
        EXPECT_DOUBLE_EQ(v(i, "VALOR_ISS"), 5) << "unticked by the clerk: recomputed";

        t.chkLiberadoCOFINS->click();
        EXPECT_TRUE(t.chkLiberadoCOFINS->Checked());
        EXPECT_FALSE(t.DBEdit57->isReadOnly());
        EXPECT_TRUE(t.DBEdit56->isReadOnly()) << "PIS stays locked";
        i.FieldByName(S("SITUACAO_TRIBUTARIA_PIS")).Clear();
        t.chkLiberadoPIS->click();
        EXPECT_FALSE(t.chkLiberadoPIS->Checked());
        EXPECT_FALSE(t.chkLiberadoCOFINS->Checked()) << "without a CST both are locked";
        EXPECT_TRUE(t.DBEdit57->isReadOnly());

        t.chkLiberadaValorDesoneracao->click();
        EXPECT_TRUE(t.DBEdit26->isEnabled());
        EXPECT_EQ(i.FieldByName(S("LIBERA_VALOR_DESONERACAO")).AsInteger(), 1);
        t.chkLiberadaValorDesoneracao->click();
        EXPECT_FALSE(t.DBEdit26->isEnabled());
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// DIFAL: the group of the "ICMS" tab follows a new internal rate (method 'U'
// of the supplier: 6 % on the ICMS base), and "Calcular" splits the difference
// between the states: 'U' with a package value of 60, then a grossed-up method
// with a poverty share of 2 % (base 1100, poverty 20, destination 80); filled
// values are recomputed only on "Yes".
TEST_F(ItemEntradaTributosTest, DifalGrupoEPartilha)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        i.FieldByName(S("ID_CLASSIFICACAO_FISCAL")).SetAsInteger(1);
        i.FieldByName(S("ALIQUOTA_ESTADO_ORIGEM")).SetAsFloat(12);
        digita(t.DBEdit37, i, "ALIQUOTA_ICMS_INTERNO", Variant(18.0));
        EXPECT_DOUBLE_EQ(v(i, "DIFERENCIAL_ALIQUOTA"), 6);
        EXPECT_EQ(i.FieldByName(S("FORMA_CALCULO_DIFAL")).AsString(), S("U"));
        EXPECT_DOUBLE_EQ(v(i, "BASE_DIFERENCIAL_ALIQUOTA"), 1200);
        EXPECT_DOUBLE_EQ(v(i, "VALOR_DIFERENCIAL_ALIQUOTA"), 72);

        i.FieldByName(S("BASE_CALCULO_ICMS")).SetAsFloat(1000);
        i.FieldByName(S("DIFAL_ALIQUOTA_ICMS_DESTINO")).SetAsFloat(18);
        i.FieldByName(S("DIFAL_ALIQUOTA_INTERESTADUAL")).SetAsFloat(12);
        t.btnCalculoDifal->Click();
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_PERCENTUAL_PARTILHA"), 100) << "an empty share is taken as 100";
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_VALOR_ICMS_DESTINO"), 60);
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_VALOR_ICMS_INICIO"), 0);

        testsupport::execAdmin("UPDATE kavro_mat.fornecedor SET forma_calculo_difal = 'D' WHERE codigo_fornecedor = 10");
        i.FieldByName(S("DIFAL_PERCENTUAL_POBREZA")).SetAsFloat(2);
        mensagens.clear();
        t.btnCalculoDifal->Click();
        EXPECT_EQ(mensagens.value(0), S("Deseja recalcular o DIFAL? Os valores da aba DIFAL serão atualizados."));
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_VALOR_ICMS_DESTINO"), 60) << "not Yes: kept";
        i.FieldByName(S("DIFAL_VALOR_ICMS_DESTINO")).SetAsFloat(0);
        i.FieldByName(S("DIFAL_VALOR_ICMS_INICIO")).SetAsFloat(0);
        t.btnCalculoDifal->Click();
        EXPECT_EQ(i.FieldByName(S("FORMA_CALCULO_DIFAL")).AsString(), S("D"));
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_BASE_ICMS_DESTINO"), 1100);
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_VALOR_COMBATE_POBREZA"), 20);
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_VALOR_ICMS_DESTINO"), 80);
        EXPECT_DOUBLE_EQ(v(i, "DIFAL_VALOR_ICMS_INICIO"), 0);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A credited rate differential enters the average unit cost as the DIFAL
// group gives it now (6 % on 1200: 72), not as it was stored (0).
TEST_F(ItemEntradaTributosTest, DifalCreditadoEntraNoCustoRecalculado)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &) {
        DataSet &i = j.item();
        i.FieldByName(S("ID_CLASSIFICACAO_FISCAL")).SetAsInteger(1);
        i.FieldByName(S("ALIQUOTA_ESTADO_ORIGEM")).SetAsFloat(12);
        i.FieldByName(S("ALIQUOTA_ICMS_INTERNO")).SetAsFloat(18);
        i.FieldByName(S("DIFERENCIAL_ALIQUOTA")).SetAsFloat(6);
        i.FieldByName(S("CREDITA_DIFERENCIAL_ALIQUOTA")).SetAsInteger(0);
        i.FieldByName(S("VALOR_DIFERENCIAL_ALIQUOTA")).SetAsFloat(0);
        j.Valor_Unitario();
        const double semDifal = v(i, "VALOR_UNITARIO");
        EXPECT_DOUBLE_EQ(v(i, "VALOR_DIFERENCIAL_ALIQUOTA"), 0) << "not credited: not recomputed here";

        i.FieldByName(S("CREDITA_DIFERENCIAL_ALIQUOTA")).SetAsInteger(1);
        j.Valor_Unitario();
        EXPECT_DOUBLE_EQ(v(i, "VALOR_DIFERENCIAL_ALIQUOTA"), 72);
        ASSERT_GT(v(i, "QUANTIDADE_UND"), 0);
        EXPECT_NEAR(v(i, "VALOR_UNITARIO"), semDifal + 72 / v(i, "QUANTIDADE_UND"), 1e-9);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The PIS/COFINS CST: a new code takes the rates of the NCM's classification
// for the CFOP and CST from the table of the supplier's kind (legal entity or
// not), else the code's defaults; leaving the box unchanged keeps typed rates;
// a code without credit unticks and disables both credit boxes.
TEST_F(ItemEntradaTributosTest, PisCofinsPorClassificacaoEPadroes)
{
    testsupport::execAdmin(
        "UPDATE kavro_fis.classificacao_fiscal SET id_classificacao_fiscal = 9131 WHERE codigo_ncm = '1005.90.10';"
        " INSERT INTO kavro_fis.classificacao_fiscal_pc VALUES (9131, 1102, '50', 1.0, 4.0) ON CONFLICT DO NOTHING;"
        " INSERT INTO kavro_fis.classificacao_fiscal_pc_fisica VALUES (9131, 1102, '50', 0.8, 3.2) ON CONFLICT DO NOTHING");
    for (const char *tipo : {"F", "J"}) {
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_ven.entidade SET tipo_entidade = '%1',"
                                              " cpf_cnpj = COALESCE(cpf_cnpj, '11222333000181') WHERE id_entidade ="
                                              " (SELECT id_entidade FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 10)")
                                   .arg(S(tipo))
                                   .toStdString());
        abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
            DataSet &i = j.item();
            digita(t.DBEdit51, i, "SITUACAO_TRIBUTARIA_PIS", Variant(S("98")));
            EXPECT_DOUBLE_EQ(v(i, "ALIQUOTA_PERCENTUAL_PIS"), 0) << "98 has no classification row: its defaults";
            EXPECT_FALSE(j.chkCreditaPis->isChecked());
            EXPECT_FALSE(j.chkCreditaCofins->isEnabled());
            EXPECT_EQ(i.FieldByName(S("CREDITA_PIS")).AsString(), S("0"));
            digita(t.DBEdit51, i, "SITUACAO_TRIBUTARIA_PIS", Variant(S("50")));
            const bool juridica = QLatin1String(tipo) == QLatin1String("J");
            EXPECT_DOUBLE_EQ(v(i, "ALIQUOTA_PERCENTUAL_PIS"), juridica ? 1.0 : 0.8) << tipo;
            EXPECT_DOUBLE_EQ(v(i, "ALIQUOTA_PERCENTUAL_COFINS"), juridica ? 4.0 : 3.2) << tipo;
            EXPECT_DOUBLE_EQ(v(i, "VALOR_PIS_NFE"), (juridica ? 1.0 : 0.8) * 1200 / 100) << tipo;
            EXPECT_TRUE(j.chkCreditaPis->isChecked());
            i.FieldByName(S("ALIQUOTA_PERCENTUAL_PIS")).SetAsFloat(9);
            digita(t.DBEdit51, i, "SITUACAO_TRIBUTARIA_PIS", Variant(S("50")));
            EXPECT_DOUBLE_EQ(v(i, "ALIQUOTA_PERCENTUAL_PIS"), 9) << "unchanged code: the typed rate stays";
        });
    }
    testsupport::execAdmin("DELETE FROM kavro_fis.classificacao_fiscal_pc; DELETE FROM kavro_fis.classificacao_fiscal_pc_fisica;"
                           " UPDATE kavro_ven.entidade SET tipo_entidade = NULL, cpf_cnpj = NULLIF(cpf_cnpj, '11222333000181')"
                           " WHERE id_entidade = (SELECT id_entidade FROM kavro_mat.fornecedor WHERE codigo_fornecedor = 10)");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Credit base and type must be allowed for the item's CFOP (1102: bases 1 and 2).
TEST_F(ItemEntradaTributosTest, BaseETipoDeCreditoPeloCfop)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        i.FieldByName(S("CODIGO_BASE_CREDITO")).SetAsInteger(2);
        t.DBEdit49->Reload();
        t.DBEdit49->OnExit(t.DBEdit49);
        EXPECT_EQ(i.FieldByName(S("DESCRICAO_BASE_CREDITO")).AsString(), S("AQUISIÇÃO DE BENS UTILIZADOS COMO INSUMO"));
        i.FieldByName(S("CODIGO_BASE_CREDITO")).SetAsInteger(3);
        t.DBEdit49->Reload();
        EXPECT_THROW(t.DBEdit49->OnExit(t.DBEdit49), Abort);
        EXPECT_EQ(mensagens.value(0), S("Base de Crédito não permitido para o CFOP 1102! "));
        EXPECT_TRUE(i.FieldByName(S("DESCRICAO_BASE_CREDITO")).IsNull());
        i.FieldByName(S("CODIGO_TIPO_CREDITO")).Clear();
        t.DBEdit50->OnExit(t.DBEdit50);
        EXPECT_TRUE(i.FieldByName(S("DESCRICAO_TIPO_CREDITO")).IsNull());
    });
}

// The IPI CST chosen in the look-up: the code written, its exit run (the
// description, the base recomputed for the new code, the release allowed).
TEST_F(ItemEntradaTributosTest, CstDeIpiPelaPesquisa)
{
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    outraDaPesquisa = [](Form *w) {
        if (w != TF_PesquisaGlobal5)
            return ModalResult::Cancel;
        DataSet &q = *TF_PesquisaGlobal5->DBGrid1->GetDataSet();
        return q.Locate(S("Código"), Variant(S("00"))) ? ModalResult::OK : ModalResult::Cancel;
    };
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        DataSet &i = j.item();
        t.SpeedButton11->Click();
        EXPECT_EQ(i.FieldByName(S("SITUACAO_TRIBUTARIA_IPI")).AsString(), S("00"));
        EXPECT_EQ(i.FieldByName(S("DESCRICAO_SITUACAO_IPI")).AsString(), S("ENTRADA COM RECUPERAÇÃO DE CRÉDITO"));
        EXPECT_DOUBLE_EQ(v(i, "BASE_CALCULO_IPI"), 1200) << "a taxed IPI: the net value";
        EXPECT_TRUE(t.chkLiberadoIPI->isEnabled());
        EXPECT_TRUE(t.DBEdit21->isEnabled());
    });
    outraDaPesquisa = nullptr;
    std::exchange(TF_PesquisaGlobal5, nullptr)->Free();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The DIEF list of an entry CFOP of the state without ST: the blank row and 3, 4, 5.
TEST_F(ItemEntradaTributosTest, ListaDief)
{
    abreMilho([&](TF_NotasEntradaDetalheItem &j, TributosItem &t) {
        QStringList codigos;
        for (t.qryDief->First(); !t.qryDief->Eof(); t.qryDief->Next())
            codigos << t.qryDief->FieldByName(S("DESCRITIVO")).AsString().left(4);
        EXPECT_EQ(codigos.join(u'|'), S("NULL|3 - |4 - |5 - "));
        EXPECT_TRUE(t.lkpcb_Dief->isEnabled());
        // A new ICMS ST value of the item hands the list over at once (the
        // record window's hook): with ST the state's CFOP offers other codes.
        DataSet &i = j.item();
        i.FieldByName(S("VALOR_ICMS_ST")).SetAsFloat(12);
        const int comSt = t.qryDief->RecordCount();
        EXPECT_NE(comSt, 4);
        i.FieldByName(S("VALOR_ICMS_ST")).SetAsFloat(0);
        EXPECT_EQ(t.qryDief->RecordCount(), 4);
        // A CFOP from another state, without ST: the blank row and 2, 3, 4, 5.
        j.DBEdit22Enter(j.DBEdit22);
        i.FieldByName(S("CODIGO_NATUREZA_OPERACAO")).SetAsInteger(2102);
        j.DBEdit22Exit(j.DBEdit22);
        EXPECT_EQ(t.qryDief->RecordCount(), 5);
        t.configurarDief(S("E"), S("FE"), 12);
        EXPECT_EQ(t.qryDief->RecordCount(), 2) << "the blank row and 1";
        t.configurarDief(S("E"), S("EI"), 0);
        EXPECT_FALSE(t.lkpcb_Dief->isEnabled());
    });
}

} // namespace
