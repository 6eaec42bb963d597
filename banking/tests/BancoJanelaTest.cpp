// The bank register's windows: a new bank typed and saved with its defaults,
// the ISPB edit taking digits only, a homologated bank's code and name
// locked when changed, and the bar-code type grid (default type in blue,
// sorted by a title click).
#include "banking/U_Banco.h"
#include "banking/U_Banco_Detalhe.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the real windows. Each test stores a handler in `janela` and then clicks a button; the
// click opens the detail window and runs the handler inside it. What the handler saw goes into
// local variables, checked once the click has returned.
class BancoJanelaTest : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        F_Banco = Form::CreateForm<TF_Banco>(nullptr);
        F_Banco->Show();
    }
    // The window is closed, freed and its global pointer cleared before the row goes. Bank 998 is
    // what the first test saves; for the other tests the DELETE finds nothing.
    void TearDown() override
    {
        F_Banco->Close();
        F_Banco->Free();
        F_Banco = nullptr;
        testsupport::execAdmin("DELETE FROM kavro_fin.banco WHERE codigo_banco = 998");
        DataBaseTest::TearDown();
    }
    // Types as a user does. Selecting all and deleting first removes a default already in the
    // edit, so an empty `texto` leaves it emptied. Key events pass through the edit's key filter,
    // which setText would bypass, and moving the focus to `proximo` makes the edit lose it as a
    // Tab would.
    static void digita(DBEdit *e, const char *texto, QWidget *proximo)
    {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromUtf8(texto));
        proximo->setFocus(Qt::TabFocusReason);
    }
};

TEST_F(BancoJanelaTest, NovoBancoGravaPadroesEIspbSoDeDigitos)
{
    TF_Banco_Detalhe *D = F_Banco->F_Banco_Detalhe;
    bool codigoEditavel = false;
    janela = [&](Form *w) {
        EXPECT_EQ(w, D);
        codigoEditavel = !D->DBEdit1->isReadOnly();
        digita(D->DBEdit1, "998", D->DBEdit_Nome);
        digita(D->DBEdit_Nome, "Banco de Teste", D->DBEdit_HomePage);
        D->PageControl1->setCurrentIndex(0);
        // The letters are dropped, which leaves the nine digits 123456789; the stored value below
        // is 12345678, so the ninth is not taken either.
        digita(D->DBEdit_ISPB, "12ab3456789", D->DBEdit_Remessa);
        // Typed in mixed case and expected in lower case in the row.
        digita(D->DBEdit_Remessa, "/TMP/Remessa", D->DBEdit_Retorno);
        // Emptied on purpose: the saved row must still hold 1.
        digita(D->DBEdit_NumeroInicial, "", D->DBEdit_Retorno);
        D->B_Grava->Click();
        return ModalResult::None;
    };
    F_Banco->B_Novo->Click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(codigoEditavel);
    // Ten columns are compared in one string. In SQL a null makes the whole concatenation null, so
    // only linha_vencimento, expected to be null, is wrapped in COALESCE; a null in another column
    // fails the test. The blank after BOM PARA belongs to the default.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT nome || '|' || codigo_ispb || '|' || remessa_pagamento_eletronico || '|' || "
                  "CAST(numero_inicial_remessa_pagfor AS text) || '|' || leiaute_pagfor || '|' || tipo_numeracao_boleto "
                  "|| '|' || descricao_vencimento || '|' || CAST(ano_quantidade_casas AS text) || '|' || "
                  "CAST(coluna_valor AS text) || '|' || COALESCE(CAST(linha_vencimento AS text), '-') "
                  "FROM kavro_fin.banco WHERE codigo_banco = 998")),
              u"Banco de Teste|12345678|/tmp/remessa|1|CNAB 240|B|BOM PARA |4|0|-");
}

TEST_F(BancoJanelaTest, BancoHomologadoTravaCodigoENome)
{
    TF_Banco_Detalhe *D = F_Banco->F_Banco_Detalhe;
    // Each starts as the opposite of what bank 341 must give, so a handler that did not run fails
    // the test.
    bool codigo = false, nome = false, correspondente = true;
    janela = [&](Form *) {
        codigo = D->DBEdit1->isReadOnly();
        nome = D->DBEdit_Nome->isReadOnly();
        correspondente = D->DBCheckBox_Correspondente->isEnabled();
        D->B_Sair->Click();
        return ModalResult::None;
    };
    ASSERT_TRUE(F_Banco->Q_Banco->Locate(QStringLiteral("CODIGO_BANCO"), Variant(341)));
    F_Banco->B_Altera->Click();
    EXPECT_TRUE(codigo);
    EXPECT_TRUE(nome);
    EXPECT_FALSE(correspondente);
    // A bank without homologation stays editable.
    ASSERT_TRUE(F_Banco->Q_Banco->Locate(QStringLiteral("CODIGO_BANCO"), Variant(237)));
    // The same handler and the same detail window serve again, so a lock left over from bank 341
    // would show here.
    F_Banco->B_Altera->Click();
    EXPECT_FALSE(codigo);
    EXPECT_TRUE(correspondente);
}

TEST_F(BancoJanelaTest, TipoPadraoEmAzulETituloOrdenaOsTipos)
{
    // Code 99801 puts this type last by code while its description comes first by alphabet, so the
    // two orders differ and the title click has a visible effect.
    testsupport::execAdmin("INSERT INTO kavro_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)"
                           " VALUES (99801, 341, 'Arrecadação', 0)");
    TF_Banco_Detalhe *D = F_Banco->F_Banco_Detalhe;
    QStringList cores, ordem;
    janela = [&](Form *) {
        DBGrid *g = D->DBGrid_TipoCodBar;
        DBGridColumn *descricao = g->ColumnByField(QStringLiteral("DESCRICAO"));
        // Reads the descriptions through the grid's model, row by row, so the result is the order
        // the grid shows.
        auto linhas = [&] {
            QStringList l;
            for (int i = 0; i < D->Q_TipoCodBar->RecordCount(); ++i)
                l << g->Model()->ValueAt(i, D->Q_TipoCodBar->FieldByName(QStringLiteral("DESCRICAO"))).toString();
            return l.join(u',');
        };
        ordem << linhas();
        for (int i = 0; i < D->Q_TipoCodBar->RecordCount(); ++i)
            cores << g->OnCellColors(i, descricao, false).Text.name();
        // Row 0 is the default type, blue just above; asked again as selected it must give white,
        // so the selection wins over the blue.
        cores << g->OnCellColors(0, descricao, true).Text.name();
        g->ClickTitle(descricao);
        ordem << linhas();
        D->B_Sair->Click();
        return ModalResult::None;
    };
    ASSERT_TRUE(F_Banco->Q_Banco->Locate(QStringLiteral("CODIGO_BANCO"), Variant(341)));
    F_Banco->B_Altera->Click();
    // The fixture's own TearDown deletes only bank 998, so this test takes its type away itself.
    testsupport::execAdmin("DELETE FROM kavro_fin.tipo_codbar WHERE id_tipo_codbar = 99801");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    // By code, then by description.
    EXPECT_EQ(ordem, QStringList({QStringLiteral("Boleto bancário,Concessionária,Arrecadação"),
                                  QStringLiteral("Arrecadação,Boleto bancário,Concessionária")}));
    // The default type in blue, the others in black, a selected row in white.
    EXPECT_EQ(cores, QStringList({QStringLiteral("#0000ff"), QStringLiteral("#000000"), QStringLiteral("#000000"),
                                  QStringLiteral("#ffffff")}));
}

} // namespace
