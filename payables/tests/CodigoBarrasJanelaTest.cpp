// The bar-code pages of the payment modality window: a slip typed on a
// collection page, split by the demo layout rows into the row and shown in
// the field grid that writes back; a bill on Santander's bills-and-taxes
// page; and the serial bar-code reader against a pseudo-terminal.
#include "payables/tests/ModalidadeTituloPagarTeste.h"

#include "foundation/LeitorSerial.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/MemTable.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/Application.h"
#include "testsupport/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Banco do Brasil's slip of the bar-code table (tests/data/codigos_barras.txt):
// bank 001, factor 1674, 1,234.56, and its digitable line.
const char *const CodigoBB = "00197167400001234560000002345678901234567817";
const char *const LinhaBB = "00190000090234567890412345678176716740000123456";
// A utility bill (segment 2, modulo 10) due 28/12/2026, 158.73, and its line.
const char *const Conta = "82610000001587300012026122800000000012345678";
const char *const BlocosConta[] = {"826100000015", "587300012024", "612280000003", "000123456782"};

class CodigoBarrasJanelaTest : public ModalidadeTituloPagarTest
{
protected:
    DataSet &m() const { return *detalhe()->Q_Titulo_Modalidade; }
    QString coluna(const char *c) const { return m().FieldByName(QString::fromLatin1(c)).AsString(); }
    template <class T = QLineEdit>
    T *controle(const char *nome) const
    {
        return modalidade()->PageControl1->findChild<T *>(QString::fromLatin1(nome));
    }
    // The row's paying bank chosen and its page shown.
    void banco(int codigo)
    {
        m().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsInteger(codigo);
        modalidade()->DBEdit2Exit(modalidade()->DBEdit2);
    }
    void forma(const char *lista, int posicao)
    {
        auto *c = controle<QComboBox>(lista);
        c->setCurrentIndex(posicao);
        emit c->activated(posicao);
    }
    // An edit's exit handler as leaving it would run it (an abort is silent).
    void sai(const char *nome)
    {
        auto *e = controle<Edit>(nome);
        Application::RunHandler(e, [e] { e->OnExit(e); });
    }
    void escolheLeiaute(const char *radio, int indice)
    {
        auto *r = controle<RadioGroup>(radio);
        r->SetItemIndex(indice);
        Application::RunHandler(r, [r] { r->OnClick(r); });
    }
    // The field grid as "description=value" lines.
    QStringList grade() const
    {
        QStringList r;
        MemTable &g = *modalidade()->Q_Grid;
        if (!g.Active())
            return r;
        const Bookmark b = g.GetBookmark();
        for (g.First(); !g.Eof(); g.Next())
            r << g.FieldByName(QStringLiteral("DESCRICAO_CAMPO")).AsString() + u'=' +
                     g.FieldByName(QStringLiteral("VALOR_CAMPO")).AsString();
        g.GotoBookmark(b);
        return r;
    }
    // Banco do Brasil, "Pagamento de Títulos de outros Bancos", slips of
    // bank 1 (its default bar-code type through the collection bank's exit).
    void paginaBoletoBB()
    {
        banco(1);
        forma("dbFormaLancamento", 7);
        m().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).SetAsString(QStringLiteral("1"));
        controle("dbtCodBancoFornBB")->setText(QStringLiteral("1"));
        sai("dbtCodBancoFornBB");
    }
};

// Bar-code layout: leaving the edit checks the digits only, Enter splits;
// "!" and a short code are never split; the line layout splits on leaving
// into the same columns; the grid shows every field and writes an edit back,
// and the save stores what the grid shows.
TEST_F(CodigoBarrasJanelaTest, BoletoDivididoPelaGradeEGravado)
{
    QStringList vistas, gradeCodigo, gradeLinha;
    QString tipo, colunasCodigo, colunasLinha, rotulo, tipoRotulo;
    const auto colunas = [&] {
        QStringList r;
        for (const char *c : {"CODIGO_BANCO", "MOEDA", "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO",
                              "CAMPO_LIVRE"})
            r << coluna(c);
        return r.join(u'|');
    };
    novaLinhaPelaJanela([&] {
        paginaBoletoBB();
        tipo = coluna("ID_TIPO_CODBAR");
        QLineEdit *codigo = controle("edtCodBarBB");
        mensagens.clear();
        // A wrong general digit: the message, nothing split.
        codigo->setText(QString::fromLatin1(CodigoBB).replace(4, 1, u'9'));
        sai("edtCodBarBB");
        vistas << mensagens;
        // Right digits, Tab: checked, not split; Enter splits.
        codigo->setText(QString::fromLatin1(CodigoBB));
        sai("edtCodBarBB");
        vistas << coluna("CAMPO_LIVRE");
        QTest::keyClick(codigo, Qt::Key_Return);
        colunasCodigo = colunas();
        gradeCodigo = grade();
        // "!" and a code shorter than the layout leave the row alone.
        codigo->setText(QStringLiteral("!"));
        QTest::keyClick(codigo, Qt::Key_Return);
        mensagens.clear();
        codigo->setText(QString::fromLatin1(CodigoBB).left(43));
        QTest::keyClick(codigo, Qt::Key_Return);
        vistas << mensagens << colunas();

        escolheLeiaute("rgTipoLayoutBB", 1);
        rotulo = controle<QLabel>("lblCodBarBB")->text();
        tipoRotulo = controle<QLabel>("lblTipoCodBarBB")->text();
        codigo->setText(QString::fromLatin1(LinhaBB));
        sai("edtCodBarBB");
        colunasLinha = colunas();
        gradeLinha = grade();

        // The grid's value edited: the row takes it, and the save stores it.
        MemTable &g = *modalidade()->Q_Grid;
        ASSERT_TRUE(g.Locate(QStringLiteral("NOME_CAMPO"), Variant(QStringLiteral("VALOR_DOCUMENTO"))));
        g.Edit();
        g.FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(QStringLiteral("1000"));
        g.Post();
        vistas << coluna("VALOR_DOCUMENTO");
        g.First();
        m().FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).SetAsString(QStringLiteral("J"));
        m().FieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).SetAsString(QStringLiteral("11.222.333/0001-81"));
        mensagens.clear();
        modalidade()->B_Grava->Click();
        vistas << mensagens;
    });
    EXPECT_EQ(tipo, S("68101"));
    EXPECT_EQ(vistas, (QStringList{S("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não "
                                     "confere!"),
                                   QString(),
                                   S("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
                                     "parametrização desse banco!\rExistem campos parametrizados que vão até a posição "
                                     "44 e o código de barras informado possui apenas 43 posições."),
                                   S("001|9|7|1674|1234,56|0000002345678901234567817"), S("1000")}));
    EXPECT_EQ(colunasLinha, colunasCodigo);
    EXPECT_EQ(gradeCodigo, (QStringList{S("Banco=1"), S("Moeda=9"), S("Dígito verificador=7"), S("Fator de vencimento=1674"),
                                        S("Valor=1234,56"), S("Campo livre=0000002345678901234567817"),
                                        S("Código de barras=") + S(CodigoBB)}));
    EXPECT_EQ(gradeLinha.size(), 7); // the free field's three pieces are one field
    EXPECT_EQ(gradeLinha.last(), S("Linha digitável=") + S(LinhaBB));
    EXPECT_EQ(rotulo, S("Linha Digitável"));
    EXPECT_EQ(tipoRotulo, S("Boleto bancário"));
    EXPECT_EQ(valor(QStringLiteral("SELECT id_tipo_codbar || '|' || valor_documento || '|' || campo_livre || '|' ||"
                                   " linha_digitavel_boleto FROM kavro_fin.titulo_pagar_modalidade"
                                   " WHERE sequencial_titulo_pagar = 55001")),
              S("68101|1000.00|0000002345678901234567817|") + S(LinhaBB));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A form of posting the page does not check ("01" on Banco do Brasil's page)
// still splits a line on leaving; a type without line rows leaves the row
// and an empty grid; a value with a quote shows as it is.
TEST_F(CodigoBarrasJanelaTest, FormaSemChecagemTipoSemLinhasEAspas)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)"
                           " VALUES (68990, 1, 'Só código', 0);"
                           "INSERT INTO kavro_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco,"
                           " ordem, descricao, nome_campo, posicao, tamanho, tipo) VALUES"
                           " (68990, 68990, 1, 1, 'Nosso número', 'NOSSO_NUMERO', 26, 3, 0),"
                           " (68991, 68990, 1, 2, 'Nosso número', 'NOSSO_NUMERO', 29, 3, 0)");
    QString semChecagem, nosso, aspas;
    QStringList gradeVazia;
    novaLinhaPelaJanela([&] {
        paginaBoletoBB();
        m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("01"));
        escolheLeiaute("rgTipoLayoutBB", 1);
        controle("edtCodBarBB")->setText(QString::fromLatin1(LinhaBB));
        mensagens.clear();
        sai("edtCodBarBB");
        semChecagem = coluna("FATOR_VENCIMENTO") + u'|' + mensagens.join(u'|');

        m().FieldByName(QStringLiteral("ID_TIPO_CODBAR")).SetAsInteger(68990);
        modalidade()->SetarCodBarraBoleto();
        gradeVazia = grade();
        escolheLeiaute("rgTipoLayoutBB", 0);
        controle("edtCodBarBB")->setText(QString::fromLatin1(CodigoBB));
        QTest::keyClick(controle("edtCodBarBB"), Qt::Key_Return);
        nosso = coluna("NOSSO_NUMERO");
        m().FieldByName(QStringLiteral("NOSSO_NUMERO")).SetAsString(QStringLiteral("O'Brien"));
        modalidade()->MontaGridCampoBoleto();
        aspas = grade().join(u'|');
    });
    EXPECT_EQ(semChecagem, S("1674|"));
    EXPECT_TRUE(gradeVazia.isEmpty()) << gradeVazia.join(u'|').toStdString();
    EXPECT_EQ(nosso, S("234567")); // pieces 26-28 and 29-31 joined in their order
    EXPECT_EQ(aspas, S("Nosso número=O'Brien"));
    testsupport::execAdmin("DELETE FROM kavro_fin.config_boleto WHERE id_tipo_codbar = 68990;"
                           "DELETE FROM kavro_fin.tipo_codbar WHERE id_tipo_codbar = 68990");
}

// An empty column of the layout shows a blank (text) or 0 (number) in the
// grid, and writing the grid back stores that blank or 0.
TEST_F(CodigoBarrasJanelaTest, ColunaVaziaGuardaOBrancoOuOZeroDaGrade)
{
    testsupport::execAdmin("INSERT INTO kavro_fin.tipo_codbar (id_tipo_codbar, codigo_banco, descricao, codigo_barra_padrao)"
                           " VALUES (68992, 1, 'Vazios', 0);"
                           "INSERT INTO kavro_fin.config_boleto (sequencial_config_boleto, id_tipo_codbar, codigo_banco,"
                           " ordem, descricao, nome_campo, posicao, tamanho, tipo) VALUES"
                           " (68992, 68992, 1, 1, 'Nosso número', 'NOSSO_NUMERO', 26, 6, 0),"
                           " (68993, 68992, 1, 2, 'Valor', 'VALOR_DOCUMENTO', 10, 10, 0)");
    QStringList vista;
    QString gravado;
    novaLinhaPelaJanela([&] {
        paginaBoletoBB();
        m().FieldByName(QStringLiteral("ID_TIPO_CODBAR")).SetAsInteger(68992);
        m().FieldByName(QStringLiteral("NOSSO_NUMERO")).Clear();
        m().FieldByName(QStringLiteral("VALOR_DOCUMENTO")).Clear();
        modalidade()->MontaGridCampoBoleto();
        vista = grade();
        modalidade()->SetaValorCampoBoleto(true);
        const auto le = [&](const char *c) {
            const Field &f = m().FieldByName(QString::fromLatin1(c));
            return f.IsNull() ? S("<nulo>") : u'[' + f.AsString() + u']';
        };
        gravado = le("NOSSO_NUMERO") + u'|' + le("VALOR_DOCUMENTO");
    });
    EXPECT_EQ(vista, (QStringList{S("Nosso número= "), S("Valor=0")}));
    EXPECT_EQ(gravado, S("[ ]|[0]"));
    testsupport::execAdmin("DELETE FROM kavro_fin.config_boleto WHERE id_tipo_codbar = 68992;"
                           "DELETE FROM kavro_fin.tipo_codbar WHERE id_tipo_codbar = 68992");
}

// Banrisul's slip page (a variant B page): a code typed without the
// supplier's bank is refused with the warning; with the bank its default
// type splits the code; the bills page takes a bill.
TEST_F(CodigoBarrasJanelaTest, PaginaDoBanrisul)
{
    QStringList vistas;
    QString pagina, colunas, conta;
    novaLinhaPelaJanela([&] {
        banco(41);
        m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("30"));
        modalidade()->AjustaLeiauteModalidade();
        pagina = controle<PageControl>("pgcBanrisulTipoDocumentos")->currentWidget()->objectName();
        m().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).Clear(); // the supplier's was proposed
        controle("edtBanrisulCodBarraTT")->setText(S(CodigoBB));
        mensagens.clear();
        sai("edtBanrisulCodBarraTT");
        vistas = mensagens;
        m().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).SetAsString(QStringLiteral("41"));
        controle("edtBanrisulBancoFornecedorTT")->setText(QStringLiteral("41"));
        sai("edtBanrisulBancoFornecedorTT");
        QTest::keyClick(controle("edtBanrisulCodBarraTT"), Qt::Key_Return);
        colunas = coluna("ID_TIPO_CODBAR") + u'|' + coluna("FATOR_VENCIMENTO") + u'|' + coluna("VALOR_DOCUMENTO");

        m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("11"));
        modalidade()->AjustaLeiauteModalidade();
        QLineEdit *codigo = controle("EdtCodBarraBanrisulCtaTriComCodigoBarra");
        codigo->setText(S(Conta));
        emit codigo->textEdited(codigo->text());
        static_cast<DBEdit *>(codigo)->CommitText();
        sai("EdtCodBarraBanrisulCtaTriComCodigoBarra");
        conta = coluna("VALOR") + u'|' + coluna("LINHA_DIGITAVEL_BOLETO").left(12);
    });
    EXPECT_EQ(pagina, S("tabBanrisulTT"));
    EXPECT_EQ(vistas, QStringList{S("Informe o banco do fornecedor/pagamento para continuar!")});
    EXPECT_EQ(colunas, S("68111|1674|1234,56"));
    EXPECT_EQ(conta, S("158,73|") + S(BlocosConta[0]));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Santander's slip page keeps the bar code of what was typed, a line
// converted, once the digits pass.
TEST_F(CodigoBarrasJanelaTest, SantanderGuardaOCodigoDeBarras)
{
    QString pelaLinha;
    novaLinhaPelaJanela([&] {
        banco(33);
        forma("dbFormaLancamentoSantander", 16); // "31"
        escolheLeiaute("rgTipoLayoutSantander", 1);
        controle("edtCodBarSantander")->setText(S(LinhaBB));
        sai("edtCodBarSantander");
        pelaLinha = coluna("CODIGO_BARRA_BOLETO");
    });
    EXPECT_EQ(pelaLinha, S(CodigoBB));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Santander's bills page: the bar code fills the blocks, the line, the value
// (and VALOR_DOCUMENTO) and the due date, which then cannot be typed; the
// blocks typed by hand with the line layout give the same row; a block with a
// wrong digit and a block before block 1 are refused.
TEST_F(CodigoBarrasJanelaTest, ContaPeloCodigoEPelosBlocos)
{
    QStringList pelaLinha, pelosBlocos, vistas;
    bool vencimentoTravado = false, codigoEditavelNaLinha = true;
    const auto linhaDaConta = [&] {
        QStringList r;
        for (const char *c : {"LINHA_DIGITAVEL_BOLETO", "VALOR", "VALOR_DOCUMENTO", "DATA_VENCIMENTO_BOLETO",
                              "CODIGO_BARRA_BOLETO"})
            r << coluna(c);
        return r;
    };
    novaLinhaPelaJanela([&] {
        banco(33);
        forma("dbFormaLancamentoSantander", 4); // "11"
        QLineEdit *codigo = controle("edtCodBarraSantanderCtaTriComCodigoBarra");
        codigo->setText(S(Conta));
        emit codigo->textEdited(codigo->text());
        static_cast<DBEdit *>(codigo)->CommitText();
        sai("edtCodBarraSantanderCtaTriComCodigoBarra");
        pelaLinha = linhaDaConta();
        vencimentoTravado = controle("edtDataVencimentoSantanderCtaTriComCodigoBarra")->isReadOnly();

        for (const char *c : {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "VALOR_DOCUMENTO", "DATA_VENCIMENTO_BOLETO"})
            m().FieldByName(QString::fromLatin1(c)).Clear();
        escolheLeiaute("rgTipoLayoutSantanderCtaTriComCodigoBarra", 1);
        codigoEditavelNaLinha = !controle("edtCodBarraSantanderCtaTriComCodigoBarra")->isReadOnly();
        const char *const blocos[] = {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
                                      "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"};
        const auto digita = [&](int i, const QString &t) {
            auto *b = controle<DBEdit>(blocos[i]);
            b->setText(t);
            emit b->textEdited(t);
            b->CommitText();
            sai(blocos[i]);
        };
        mensagens.clear();
        for (int i = 0; i < 4; ++i)
            m().FieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i + 1)).Clear();
        digita(1, S(BlocosConta[1])); // block 1 still empty
        digita(0, QString::fromLatin1(BlocosConta[0]).left(11) + u'9');
        vistas = mensagens;
        for (int i = 0; i < 4; ++i)
            digita(i, S(BlocosConta[i]));
        pelosBlocos = linhaDaConta();
    });
    EXPECT_EQ(pelaLinha, (QStringList{QString::fromLatin1(BlocosConta[0]) + S(BlocosConta[1]) + S(BlocosConta[2]) +
                                          S(BlocosConta[3]),
                                      S("158,73"), S("158,73"), S("28/12/2026"), S(Conta)}));
    EXPECT_TRUE(vencimentoTravado);
    EXPECT_FALSE(codigoEditavelNaLinha);
    EXPECT_EQ(pelosBlocos, pelaLinha);
    EXPECT_EQ(vistas, (QStringList{S("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor "
                                     "verifique."),
                                   S("Atenção! Dígito Verificardo não confere!")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The stored reader settings as the port takes them, from the window's
// design settings (9600, 8 data bits, one stop bit, no parity, hardware
// handshake).
TEST(LeitorCodBar, ParametrosDoLeitorNaPorta)
{
    using P = SerialSettings::Parity;
    using F = SerialSettings::FlowControl;
    using B = SerialSettings::StopBits;
    const struct {
        QVariant velocidade, dados, parada, paridade, fluxo;
        int esperaVelocidade, esperaDados;
        B esperaParada;
        P esperaParidade;
        F esperaFluxo;
    } casos[] = {
        {19200, 7, 1, S("Par"), S("Software"), 19200, 7, B::One, P::Even, F::Software},
        {57600, 9, 2, S("Ímpar"), S("Nenhum"), 9600, 8, B::Two, P::Odd, F::None},
        {2400, 5, QVariant(), S("Marca"), QVariant(), 2400, 5, B::Two, P::Mark, F::Hardware},
        {4800, 6, 1.5, S("par"), S("Hardware"), 4800, 6, B::OneAndHalf, P::Space, F::Hardware},
        {9600, 8, 1, QVariant(), S("?"), 9600, 8, B::One, P::Space, F::Hardware},
    };
    for (const auto &c : casos) {
        MemTable t;
        t.AddField(QStringLiteral("PORTA_LEITOR"), FieldType::String, 100);
        for (const char *n : {"BITS_SEGUNDOS_LEITOR", "BITS_DADOS_LEITOR", "BITS_PARADA_LEITOR"})
            t.AddField(QString::fromLatin1(n), FieldType::Float);
        for (const char *n : {"PARIDADE_LEITOR", "CONTROLE_FLUXO_LEITOR"})
            t.AddField(QString::fromLatin1(n), FieldType::String, 10);
        t.CreateDataSet();
        t.Append();
        t.FieldByName(QStringLiteral("PORTA_LEITOR")).SetAsString(QStringLiteral("COM1"));
        const std::pair<const char *, QVariant> valores[] = {{"BITS_SEGUNDOS_LEITOR", c.velocidade},
                                                             {"BITS_DADOS_LEITOR", c.dados},
                                                             {"BITS_PARADA_LEITOR", c.parada},
                                                             {"PARIDADE_LEITOR", c.paridade},
                                                             {"CONTROLE_FLUXO_LEITOR", c.fluxo}};
        for (const auto &[n, v] : valores)
            if (!v.isNull())
                t.FieldByName(QString::fromLatin1(n)).SetAsString(v.toString());
        t.Post();
        SerialSettings s;
        s.baudRate = 9600;
        s.dataBits = 8;
        s.flowControl = F::Hardware;
        AplicaParametroLeitor(s, t);
        const QString caso = c.velocidade.toString() + u'/' + c.paridade.toString();
        EXPECT_EQ(s.port, S("COM1")) << caso.toStdString();
        EXPECT_EQ(s.baudRate, c.esperaVelocidade) << caso.toStdString();
        EXPECT_EQ(s.dataBits, c.esperaDados) << caso.toStdString();
        EXPECT_EQ(s.stopBits, c.esperaParada) << caso.toStdString();
        EXPECT_EQ(s.parity, c.esperaParidade) << caso.toStdString();
        EXPECT_EQ(s.flowControl, c.esperaFluxo) << caso.toStdString();
    }
}

// A reader on a pseudo-terminal: the workstation's row opens it when the
// window shows (the lights' labels say so); a line with blanks lands trimmed
// in the code edit of the row's bank and form of posting, the row untouched;
// a row without bank gets the message; showing the window again reopens it.
TEST_F(CodigoBarrasJanelaTest, LeitorDigitaNaPaginaDaLinha)
{
    testsupport::PseudoTerminal pty;
    ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
    const QString estacao = RetornaNomeMaquina().toUpper();
    const QString empresa = RetornaEmpresa().toString();
    const auto exec = [](const QString &sql) { testsupport::execAdmin(sql.toStdString()); };
    exec(QStringLiteral("DELETE FROM kavro_pcp.parametro_balanca WHERE codigo_empresa = %1 AND estacao = '%2';"
                        "INSERT INTO kavro_pcp.parametro_balanca (codigo_empresa, estacao, porta_leitor,"
                        " bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor,"
                        " controle_fluxo_leitor) VALUES (%1, '%2', '%3', 9600, 8, 1, 'Nenhum', 'Nenhum')")
             .arg(empresa, estacao, pty.PortPath()));
    const auto le = [&](const QByteArray &bytes, const char *edit) {
        mensagens.clear();
        pty.Write(bytes);
        testsupport::ProcessEventsUntil([&] { return !controle(edit)->text().isEmpty() || !mensagens.isEmpty(); });
        return controle(edit)->text();
    };
    QString bb, slip, bills, semBanco, rotulo, codigoNaLinha;
    bool abertaNaSegunda = false;
    novaLinhaPelaJanela([&] {
        rotulo = controle<QLabel>("lblCodBarBrasil")->text();
        banco(1);
        bb = le(QByteArray("  ") + CodigoBB + " \r\n", "edtCodBarBB");
        codigoNaLinha = coluna("CODIGO_BARRA_BOLETO");
        banco(33);
        forma("dbFormaLancamentoSantander", 4); // "11": the bills page
        bills = le(QByteArray(Conta) + "\r\n", "edtCodBarraSantanderCtaTriComCodigoBarra");
        m().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).SetAsString(QStringLiteral("31"));
        slip = le(QByteArray(CodigoBB) + "\r\n", "edtCodBarSantander");
        m().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).Clear();
        mensagens.clear();
        pty.Write(QByteArray(CodigoBB) + "\r\n");
        testsupport::ProcessEventsUntil([&] { return !mensagens.isEmpty(); });
        semBanco = mensagens.join(u'|');
    });
    novaLinhaPelaJanela([&] {
        abertaNaSegunda = modalidade()->ComPortLeitor->Connected();
    });
    EXPECT_EQ(rotulo, S("Leitor CodBar ativado"));
    EXPECT_EQ(bb, S(CodigoBB));
    EXPECT_EQ(codigoNaLinha, QString());
    EXPECT_EQ(bills, S(Conta));
    EXPECT_EQ(slip, S(CodigoBB));
    EXPECT_EQ(semBanco, S("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"));
    EXPECT_TRUE(abertaNaSegunda);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    exec(QStringLiteral("DELETE FROM kavro_pcp.parametro_balanca WHERE codigo_empresa = %1 AND estacao = '%2'")
             .arg(empresa, estacao));
}

} // namespace
