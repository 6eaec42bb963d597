// The payable detail window: the number normalised, the net value and the
// charges and discounts that exclude one another (without database), and
// through the window over the payables list: the header fields left with bad
// values, the save and its refusals, the close question and the minimum due
// period, the re-reading of a title and the unlinking of its invoices, and a
// picture of the window on a demo title.
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/TituloPagarDetalheRegras.h"
#include "payables/TituloPagarDetalheSQL.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/tests/DetalheTituloPagarTeste.h"
#include "platform/db/MemTable.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"
#include "testsupport/WindowPicture.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

// Decodes as UTF-8, so the accented literals in this source compare equal to what the window and
// the database hold as QString.
QString S(const char *t) { return QString::fromUtf8(t); }

// --- Without database ---------------------------------------------------------------------

TEST(TituloPagarDetalhe, NumeroDoTituloSemSimbolosNemAcentos)
{
    // The symbol becomes a dot and the accented letter its base letter, while digits and the slash
    // pass through: "NF$1/à" turns into "NF.1/a". The window test for the number field expects
    // this same result.
    EXPECT_EQ(NormalizaNumeroTitulo(S("NF$1/à")), S("NF.1/a"));
    // Replacement is one for one: seven symbols give seven dots, so the length of the number is
    // kept and neighbouring symbols are not merged.
    EXPECT_EQ(NormalizaNumeroTitulo(S("@^`~ªº´")), S("......."));
    EXPECT_EQ(NormalizaNumeroTitulo(S("ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ")), S("AAAAAEEEEIIIIOOOOOUUUU"));
    EXPECT_EQ(NormalizaNumeroTitulo(S("àáâãäèéêëìíîïòóôõöùúûü")), S("aaaaaeeeeiiiiooooouuuu"));
    // The cedilla and the tilde over n are kept, as are space, hyphen and slash. The function
    // replaces a chosen set of characters and is not a general removal of accents.
    EXPECT_EQ(NormalizaNumeroTitulo(S("Çç Ññ-12/3")), S("Çç Ññ-12/3"));
}

// One row of the net value table. The day of calculation is part of the row and is handed to
// ValorLiquido, so the results do not depend on the date the test runs.
struct CasoLiquido {
    const char *nome;
    DadosValorLiquido dados;
    QDate hoje;
    double esperado;
};

TEST(TituloPagarDetalhe, ValorLiquidoPorCaso)
{
    // 12/12/2026 is a Saturday; 14/12 the Monday after, 15/12 the Tuesday.
    const QDate sabado(2026, 12, 12), segunda(2026, 12, 14), terca(2026, 12, 15);
    // Base of the late cases: fine 10 once and 1 per day. On Tuesday 15/12 the title due on
    // Saturday 12/12 owes 1000 + 10 + 3 = 1013, counted from the Saturday itself. On Monday 14/12
    // it is still on time and owes 1000.
    DadosValorLiquido atrasado;
    atrasado.Valor = 1000;
    atrasado.Multa = 10;
    atrasado.MoraDiaria = 1;
    atrasado.VencimentoOriginal = sabado;
    // 28/11/2026 is also a Saturday, but the Monday after it, 30/11, has long passed. Calculated
    // on Monday 14/12 the mora runs from 30/11: 1000 + 10 + 14 = 1024. Calculated on Tuesday 15/12
    // it runs from 28/11: 1000 + 10 + 17 = 1027. The weekday of the calculation therefore decides
    // the starting day.
    DadosValorLiquido semanasAtras = atrasado;
    semanasAtras.VencimentoOriginal = QDate(2026, 11, 28);
    // A Sunday due date gets the same grace as a Saturday: on Monday 14/12 neither fine nor mora
    // is added.
    DadosValorLiquido domingo = atrasado;
    domingo.VencimentoOriginal = QDate(2026, 12, 13);
    // Without a due date nothing that depends on days can be counted, so the fine, the mora and
    // the daily discount drop out although they are filled in. What remains is 1000 - 20 + 5 + 3 =
    // 988.
    DadosValorLiquido semVencimento = atrasado;
    semVencimento.VencimentoOriginal = QDate();
    semVencimento.DescontoDiario = 2;
    semVencimento.ValorJuros = 5;
    semVencimento.TaxaBoleto = 3;
    semVencimento.Abatimento = 20;
    // With "%" the discount of 10 takes 100 off 1000, leaving 900; the copy with "$" takes off 10,
    // leaving 990. Both are calculated on the Monday, one day before the discount's last day.
    DadosValorLiquido percentual;
    percentual.Valor = 1000;
    percentual.Desconto = 10;
    percentual.TipoDesconto = S("%");
    percentual.DataDesconto = terca;
    DadosValorLiquido emValor = percentual;
    emValor.TipoDesconto = S("$");
    // The last day for the discount is Monday and the calculation is made on Tuesday, so the full
    // 1000 is due.
    DadosValorLiquido descontoVencido = percentual;
    descontoVencido.DataDesconto = segunda;
    // The daily discount is multiplied by the days of anticipation: from 15/12 to 20/12 there are
    // 5 days at 2 each, giving 990.
    DadosValorLiquido diario;
    diario.Valor = 1000;
    diario.DescontoDiario = 2;
    diario.VencimentoOriginal = QDate(2026, 12, 20);
    // With a rebate, a discount and a daily discount all present, the daily one is ignored: 1000 -
    // 50 - 10 = 940. If it counted as well, the six days to 20/12 would bring the value down to
    // 934.
    DadosValorLiquido abatimentoComDois = emValor;
    abatimentoComDois.Abatimento = 50;
    abatimentoComDois.DescontoDiario = 1;
    abatimentoComDois.VencimentoOriginal = QDate(2026, 12, 20);
    // Taking the discount away lets the daily one in: 1000 - 50 - 6 days at 1 = 944.
    DadosValorLiquido abatimentoSoDiario = abatimentoComDois;
    abatimentoSoDiario.Desconto = 0;
    // The same title and day that give 1013 when open give 0 once it is settled; the flag
    // overrides every other field.
    DadosValorLiquido liquidado = atrasado;
    liquidado.Liquidado = true;

    const CasoLiquido casos[] = {
        {"sábado calculado na segunda: sem multa nem mora", atrasado, segunda, 1000},
        {"sábado calculado na terça: multa e três dias de mora", atrasado, terca, 1013},
        {"domingo calculado na segunda: em dia", domingo, segunda, 1000},
        {"sábado semanas atrás na segunda: mora desde a segunda seguinte", semanasAtras, segunda, 1024},
        {"sábado semanas atrás na terça: mora desde o sábado", semanasAtras, terca, 1027},
        {"sem vencimento: só abatimento, juros e taxa", semVencimento, terca, 988},
        {"desconto de 10% sobre 1000", percentual, segunda, 900},
        {"desconto de $10", emValor, segunda, 990},
        {"desconto com data vencida não conta", descontoVencido, terca, 1000},
        {"desconto diário por dia de antecipação", diario, terca, 990},
        {"abatimento com os dois descontos: só o desconto", abatimentoComDois, segunda, 940},
        {"abatimento sem desconto: o diário", abatimentoSoDiario, segunda, 944},
        {"título liquidado", liquidado, terca, 0},
    };
    // EXPECT lets the remaining rows run after a failure, and the case name in the message tells
    // which row failed.
    for (const CasoLiquido &c : casos)
        EXPECT_DOUBLE_EQ(ValorLiquido(c.dados, c.hoje), c.esperado) << c.nome;
}

// Interest value and daily mora exclude each other (the one typed last
// stays), and so do the discount and the daily discount.
TEST(TituloPagarDetalhe, EncargosEDescontosQueSeExcluem)
{
    // A table in memory stands for the title's record, holding the columns these rules work on.
    // The fields must be added before CreateDataSet, and Append leaves the row in insert state so
    // that values can be set.
    MemTable t;
    for (const char *c : {"VALOR", "JUROS_MULTA", "MULTA", "JUROS_MORA", "MORA_DIARIA", "VALOR_JUROS", "DESCONTO",
                          "DESCONTO_DIARIO"})
        t.AddField(c, FieldType::Float);
    t.AddField("DATA_DESCONTO", FieldType::Date);
    t.CreateDataSet();
    t.Append();
    // Returns a reference to the field, so the same helper serves for setting a value and for
    // reading it back.
    const auto f = [&](const char *c) -> Field & { return t.FieldByName(QString::fromLatin1(c)); };
    f("VALOR").SetAsFloat(1000);
    // The percentage is applied to VALOR: 0.1% of 1000 gives a daily mora of 1.
    f("JUROS_MORA").SetAsFloat(0.1);
    AplicaPercentualMora(t);
    EXPECT_DOUBLE_EQ(f("MORA_DIARIA").AsFloat(), 1);

    // Typing the interest value must zero the percentage as well as the daily amount, since the
    // amount is worked out from the percentage.
    f("VALOR_JUROS").SetAsFloat(25);
    AplicaValorJuros(t);
    EXPECT_DOUBLE_EQ(f("MORA_DIARIA").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(f("JUROS_MORA").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(f("VALOR_JUROS").AsFloat(), 25);

    // The opposite direction: 0.2% of 1000 gives 2 per day, and the 25 of interest typed before is
    // dropped.
    f("JUROS_MORA").SetAsFloat(0.2);
    AplicaPercentualMora(t);
    EXPECT_DOUBLE_EQ(f("MORA_DIARIA").AsFloat(), 2);
    EXPECT_DOUBLE_EQ(f("VALOR_JUROS").AsFloat(), 0);

    // The fine follows the same pattern of a percentage over VALOR, 2% of 1000 being 20.
    f("JUROS_MULTA").SetAsFloat(2);
    AplicaPercentualMulta(t);
    EXPECT_DOUBLE_EQ(f("MULTA").AsFloat(), 20);

    // The daily discount removes the plain discount together with its last day. The date has to
    // end up null, because a date left behind would belong to no discount.
    f("DESCONTO").SetAsFloat(10);
    f("DATA_DESCONTO").SetAsDateTime(DateTime::fromDate(2026, 12, 20));
    f("DESCONTO_DIARIO").SetAsFloat(1);
    AplicaDescontoDiario(t);
    EXPECT_DOUBLE_EQ(f("DESCONTO").AsFloat(), 0);
    EXPECT_TRUE(f("DATA_DESCONTO").IsNull());
    EXPECT_FALSE(AplicaDesconto(t));

    // DATA_DESCONTO is null both here and in the call above that returned false, so it is the
    // amount that changes the answer: with 0 there is no discount to apply, with 5 there is one
    // and the daily discount is zeroed.
    f("DESCONTO").SetAsFloat(5);
    EXPECT_TRUE(AplicaDesconto(t));
    EXPECT_DOUBLE_EQ(f("DESCONTO_DIARIO").AsFloat(), 0);
    t.Post();
    // Outside editing nothing is written.
    f("DESCONTO").AsFloat();
    EXPECT_NO_THROW(AplicaValorJuros(t));
}

// --- Through the window --------------------------------------------------------------------

// Leaving a header field with a value the title may not take: the message,
// and what the record keeps.
TEST_F(TituloPagarDetalheTest, CamposDoCabecalhoRecusamComMensagem)
{
    // One field left with one value. After the message is checked, `coluna` names the field of the
    // record whose text must equal `valorColuna`, which shows whether the typed value or its
    // description was kept.
    struct Caso {
        const char *nome;
        double chave;
        // A function rather than a pointer, so the control is fetched from the window when the
        // case runs, after novaLista(), and not while the table is being built.
        std::function<QLineEdit *()> campo;
        const char *texto;
        // A leading "!" marks a text expected in `erros` and is cut off before comparing; any
        // other text is expected in `mensagens`. An empty text requires both lists to be empty.
        const char *mensagem; // a box, an error (erros) or nothing
        const char *coluna;
        const char *valorColuna;
        // The default is a statement without effect, so the loop can run the preparation and its
        // undoing for every case without testing for their presence.
        const char *preparo = "SELECT 1";
        const char *desfaz = "SELECT 1";
    };
    // A message does not imply that the value is thrown away. The refused species leaves its code
    // empty, while company 2 and contract 3 stay in the record after their messages, and a blocked
    // supplier still gets its name filled in. The inactive supplier 20 is the reverse: no message,
    // but an empty name.
    const Caso casos[] = {
        {"empresa permitida", 5905, [&] { return detalhe()->DBEdit20; }, "3", "", "RAZAO_SOCIAL_EMPRESA",
         "Trino Armazéns Gerais Ltda"},
        {"empresa não permitida", 5905, [&] { return detalhe()->DBEdit20; }, "2", "!Empresa não permitida!", "CODIGO_EMPRESA",
         "2", "DELETE FROM kavro.usuario_empresa WHERE usuario = 'ANA' AND codigo_empresa <> 1",
         "INSERT INTO kavro.usuario_empresa SELECT 'ANA', codigo_empresa FROM kavro_fis.empresa ON CONFLICT DO NOTHING"},
        {"espécie não permitida", 5905, [&] { return detalhe()->DBEdit15; }, "XYZ",
         "Espécie de título não permitida para o usuário! Por favor, verifique!", "CODIGO_ESPECIE", ""},
        {"espécie permitida", 5905, [&] { return detalhe()->DBEdit15; }, "DUP", "", "DESCRICAO_ESPECIE_TITULO", "Duplicata"},
        {"fornecedor bloqueado", 5905, [&] { return detalhe()->DBEdit2; }, "21",
         "Não é possível realizar esta operação com um fornecedor bloqueado", "RAZAO_SOCIAL_FORNECEDOR",
         "Metalúrgica Travessa Ltda"},
        {"entidade do fornecedor inativa", 5905, [&] { return detalhe()->DBEdit2; }, "17",
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
         "RAZAO_SOCIAL_FORNECEDOR", "Maria Oliveira"},
        {"fornecedor inativo no cadastro: só o nome some", 5905, [&] { return detalhe()->DBEdit2; }, "20", "",
         "RAZAO_SOCIAL_FORNECEDOR", ""},
        {"contrato de outro fornecedor", 5902, [&] { return detalhe()->DBEdit18; }, "3",
         "Este contrato não pertence a este fornecedor !", "ID_CONTRATO", "3",
         "INSERT INTO kavro_fin.contrato (id_contrato, id_tipo_contrato, codigo_fornecedor) VALUES (3, 1, 11)",
         "DELETE FROM kavro_fin.contrato WHERE id_contrato = 3"},
        {"contrato do fornecedor", 5902, [&] { return detalhe()->DBEdit18; }, "1", "", "ID_CONTRATO", "1"},
        {"favorecido que não é do fornecedor", 5905, [&] { return detalhe()->edtFavorecido; }, "17",
         "Favorecido inválido, ou não ativo no Sistema!", "RAZAO_FAVORECIDO", ""},
        {"favorecido do fornecedor", 5905, [&] { return detalhe()->edtFavorecido; }, "11", "", "BANCO_FAV",
         "237-Banco Bradesco S.A."},
        {"número normalizado", 5905, [&] { return detalhe()->DBEdit1; }, "NF$1/à", "", "NUMERO_TITULO", "NF.1/a"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        novaLista();
        testsupport::execAdmin(c.preparo);
        // Both lists are emptied after the preparation, so the comparison below sees only what
        // this case produced.
        mensagens.clear();
        erros.clear();
        // Declared outside the callback because it is checked after the window has closed, and
        // filled before Cancela() discards the edited record.
        QString obtido;
        edita(c.chave, [&] {
            QLineEdit *e = c.campo();
            // The favoured party's field lies on its own tab, which has to be the active page
            // before the field can take the focus and be typed into.
            if (e == detalhe()->edtFavorecido)
                detalhe()->PageControl1->SetActivePage(detalhe()->tbFavorecido);
            // The checks run when the field is left, so the focus needs another control to go to.
            // DBEdit1 is that control except when it is the field under test, in which case
            // DBEdit2 takes its place.
            digita(e, S(c.texto), detalhe()->DBEdit1 == e ? static_cast<QWidget *>(detalhe()->DBEdit2) : detalhe()->DBEdit1);
            obtido = campo(c.coluna).AsString();
            detalhe()->Cancela();
        });
        // The demo data is put back before the expectations, so the next case starts from the
        // usual rows whatever this one shows.
        testsupport::execAdmin(c.desfaz);
        const QString esperado = S(c.mensagem);
        if (esperado.startsWith(u'!'))
            EXPECT_EQ(erros, QStringList{esperado.mid(1)});
        else if (esperado.isEmpty())
            EXPECT_TRUE(mensagens.isEmpty() && erros.isEmpty()) << mensagens.join(u'|').toStdString()
                                                                << erros.join(u'|').toStdString();
        else
            EXPECT_EQ(mensagens, QStringList{esperado});
        EXPECT_EQ(obtido, S(c.valorColuna));
    }
}

// The favoured party's document: caption and mask by person type, and the
// stored digits shown through the CPF mask.
TEST_F(TituloPagarDetalheTest, DocumentoDoFavorecidoPorTipoDePessoa)
{
    // A missing person type is handled differently by the two functions: the caption falls back to
    // CPF, while the mask stays empty and imposes no format.
    EXPECT_EQ(RotuloDocumento(S("J")), S("CNPJ"));
    EXPECT_EQ(RotuloDocumento(S("F")), S("CPF"));
    EXPECT_EQ(RotuloDocumento(QString()), S("CPF"));
    // The backslashes are doubled for C++; the mask itself has one before each punctuation mark.
    // The company mask takes 14 digits and the personal one 11.
    EXPECT_EQ(MascaraDocumento(S("J")), S("00\\.000\\.000\\/0000\\-00;0;_"));
    EXPECT_EQ(MascaraDocumento(S("F")), S("000\\.000\\.000\\-00;0;_"));
    EXPECT_EQ(MascaraDocumento(QString()), QString());

    // Caption and shown text are copied while the window is still open, because Cancela() undoes
    // the choice of the favoured party.
    QString rotulo, mostrado;
    edita(5905, [&] {
        detalhe()->PageControl1->SetActivePage(detalhe()->tbFavorecido);
        digita(detalhe()->edtFavorecido, S("22"), detalhe()->DBEdit1);
        rotulo = detalhe()->lblCNPJ->Caption();
        mostrado = detalhe()->DBTextCNPJ->text();
        detalhe()->Cancela();
    });
    EXPECT_EQ(rotulo, S("CPF"));
    EXPECT_EQ(mostrado, S("123.456.789-09"));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
}

// "&Grava" refuses a title without number or species and keeps the window
// open; a good title is saved in a transaction, a return title without one.
TEST_F(TituloPagarDetalheTest, GravarRecusaSemNumeroOuEspecieEDevolucaoSemTransacao)
{
    // Three outcomes are told apart: no value means that nothing was posted, otherwise it says
    // whether a transaction was open at the moment of posting. A plain bool could not separate a
    // refusal from a save without a transaction.
    std::optional<bool> emTransacao;
    q().BeforePost += [&](DataSet &) { emTransacao = db->InTransaction(); };
    bool aberta = false;
    edita(5905, [&] {
        // One field is cleared at a time. The number is filled in again before the species is
        // cleared, so each click meets exactly one refusal and the order of the two messages is
        // fixed.
        campo("NUMERO_TITULO").Clear();
        detalhe()->B_Grava->Click();
        campo("NUMERO_TITULO").SetAsString(S("PREV-01/27"));
        campo("CODIGO_ESPECIE").Clear();
        detalhe()->B_Grava->Click();
        aberta = detalhe()->isVisible();
        detalhe()->Cancela();
    });
    EXPECT_EQ(mensagens, (QStringList{S("Numero do Titulo Precisa Ser Preenchido !"),
                                      S("Espécie de Título não permitida para o usuário! Por favor, verifique!")}));
    EXPECT_TRUE(aberta);
    // BeforePost never ran, so both refusals came before any attempt to write the record.
    EXPECT_FALSE(emTransacao.has_value());

    edita(5905, [&] {
        campo("NUMERO_TITULO").SetAsString(S("PREV-02/27"));
        detalhe()->B_Grava->Click();
    });
    EXPECT_EQ(emTransacao, std::optional<bool>(true));
    EXPECT_EQ(titulo(5905, "numero_titulo"), S("PREV-02/27"));

    lista->utiliza_devolucao = 1;
    // Cleared so that the value seen by the previous save cannot be taken for this one's. The list
    // stays the same, and with it the handler attached above.
    emTransacao.reset();
    edita(5905, [&] {
        // Writing the original number makes this save put the demo title back as well, so no
        // separate clean-up is needed.
        campo("NUMERO_TITULO").SetAsString(S("PREV-01/27"));
        detalhe()->B_Grava->Click();
        aberta = detalhe()->isVisible();
    });
    EXPECT_EQ(emTransacao, std::optional<bool>(false));
    EXPECT_FALSE(aberta);
    // The saves must not leave a transaction open behind them, whichever way they were made.
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(titulo(5905, "numero_titulo"), S("PREV-01/27"));
    EXPECT_EQ(lista->UltimoTituloGravado(), 5905);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "&Novo" saves the title and starts the next one in the same showing.
TEST_F(TituloPagarDetalheTest, NovoGravaEComecaOutroTitulo)
{
    abre(-1);
    q().Insert();
    // The values are set on the record and not typed into the controls, so the supplier's name is
    // given here along with the code.
    campo("CODIGO_FORNECEDOR").SetAsInteger(10);
    campo("RAZAO_SOCIAL_FORNECEDOR").SetAsString(S("Distribuidora Aurora Ltda"));
    campo("NUMERO_TITULO").SetAsString(S("T-NOVO-1"));
    // Counted from today, so the due date lies ahead whenever the test runs.
    campo("DATA_VENCIMENTO").SetAsDateTime(DateTime::today() + 10);
    campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(DateTime::today() + 10);
    campo("VALOR").SetAsString(S("100"));
    std::optional<DataSetState> estado;
    bool parcelas = false;
    // Has to be assigned before ShowModal(), which returns only when the window closes; everything
    // done to the open window happens in this callback.
    janela = [&](Form *) {
        // Disabled on purpose: finding it enabled after the click shows that "&Novo" sets the
        // controls up again for the next title and does not merely start a new record.
        detalhe()->b_parcela->SetEnabled(false);
        detalhe()->B_Novo->Click();
        // Read before Cancela(), which ends the insert that is being checked.
        estado = q().State();
        parcelas = detalhe()->b_parcela->Enabled();
        detalhe()->Cancela();
        return ModalResult::Cancel;
    };
    detalhe()->ShowModal();
    EXPECT_EQ(estado, std::optional<DataSetState>(DataSetState::Insert));
    EXPECT_TRUE(parcelas);
    // Exactly one row: the first title was stored, and cancelling the second neither removed it
    // nor added another.
    EXPECT_EQ(valor(S("SELECT COUNT(*) FROM kavro_fin.titulo_pagar WHERE numero_titulo = 'T-NOVO-1'")), S("1"));
    testsupport::execAdmin("DELETE FROM kavro_fin.titulo_pagar WHERE numero_titulo = 'T-NOVO-1'");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Closing a changed title: Yes saves, No discards, Cancel keeps it open.
TEST_F(TituloPagarDetalheTest, FecharPerguntaSeGrava)
{
    // `aberta` is whether the window is still visible right after the exit button, before the test
    // itself closes it.
    struct Caso {
        const char *nome;
        ModalResult resposta;
        bool aberta;
        const char *numero; // stored afterwards
    };
    const Caso casos[] = {
        {"sim grava", ModalResult::Yes, false, "PREV-SIM"},
        {"não descarta", ModalResult::No, false, "PREV-01/27"},
        {"cancelar mantém aberta", ModalResult::Cancel, true, "PREV-01/27"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        novaLista();
        // The Yes case stores PREV-SIM, so each case first puts the number back; otherwise the
        // cases that must not save would find the previous case's number.
        testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET numero_titulo = 'PREV-01/27'"
                               " WHERE sequencial_titulo_pagar = 5905");
        mensagens.clear();
        // One answer for the one question expected.
        perguntas = {c.resposta};
        bool aberta = false;
        edita(5905, [&] {
            digita(detalhe()->DBEdit1, S("PREV-SIM"), detalhe()->DBEdit2);
            detalhe()->B_Sair->Click();
            // Only the Cancel answer leaves the window open, and then the test has to close it
            // itself, or the modal showing would not end.
            aberta = detalhe()->isVisible();
            if (aberta)
                detalhe()->Cancela();
        });
        EXPECT_EQ(mensagens, QStringList{S("Dados alterados. Deseja gravar o registro?")});
        EXPECT_EQ(aberta, c.aberta);
        EXPECT_EQ(titulo(5905, "numero_titulo"), S(c.numero));
    }
    // Restored once more after the loop, so the title is right for other tests whichever case
    // comes last.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET numero_titulo = 'PREV-01/27'"
                           " WHERE sequencial_titulo_pagar = 5905");
}

// The minimum due period: the local company's, replaced by that of the
// commitments of the cost lines; a conversion's destination is exempt; only
// checked while the changes are pending and the record is posted.
TEST_F(TituloPagarDetalheTest, PrazoMinimoDeVencimentoPorEmpresaEPorEmpenho)
{
    // 5905: emitted 10/12/2026, due 25/01/2027: 46 days.
    abre(5905);
    // `esperado` is the minimum that was not met, in days, or 0 when there is nothing to complain
    // about.
    struct Caso {
        const char *nome;
        const char *preparo;
        bool pendente, alterado;
        int esperado;
    };
    // The cases build on one another and their order matters. The title has 46 days, so 30 passes
    // and 60 fails. The 60 stays in force for the next two cases, which give 0 only because of the
    // flags. Then the cost line brings in commitment 500, whose period replaces the 60, and
    // raising that to 50 fails again. The last case returns 0 with the 50 still unmet, which
    // proves the exemption.
    const Caso casos[] = {
        {"mínimo da empresa atendido", "UPDATE kavro_fin.parametros SET dias_minimo_vencimento = 30 WHERE codigo_empresa = 1",
         true, false, 0},
        {"mínimo da empresa não atendido", "UPDATE kavro_fin.parametros SET dias_minimo_vencimento = 60 WHERE codigo_empresa = 1",
         true, false, 60},
        {"nada pendente", "SELECT 1", false, false, 0},
        {"registro ainda alterado", "SELECT 1", true, true, 0},
        {"empenho das linhas de custo substitui",
         "INSERT INTO kavro_fin.custo_titulo_pagar (sequencial_custo_titulo_pagar, sequencial_titulo_pagar,"
         " codigo_empenho, valor) VALUES (88001, 5905, '500', 2500)",
         true, false, 0},
        {"empenho não atendido", "UPDATE kavro_fin.parametros_empenho SET dias_minimo_vencimento = 50 WHERE codigo_empenho = '500'",
         true, false, 50},
        {"título de conversão isento",
         "INSERT INTO kavro_fin.item_conversao_pagar (id_item_conversao_pagar, id_conversao_pagar,"
         " sequencial_titulo_origem, sequencial_titulo_destino) VALUES (88001, 88001, 5907, 5905)", true, false, 0},
    };
    for (const Caso &c : casos) {
        testsupport::execAdmin(c.preparo);
        EXPECT_EQ(PrazoMinimoDescumprido(q(), c.pendente, c.alterado), c.esperado) << c.nome;
    }
    testsupport::execAdmin("DELETE FROM kavro_fin.item_conversao_pagar WHERE id_item_conversao_pagar = 88001");
    testsupport::execAdmin("DELETE FROM kavro_fin.custo_titulo_pagar WHERE sequencial_custo_titulo_pagar = 88001");
    // Only the commitment and the conversion are undone here. The company's 60 days are left in
    // place on purpose: with the cost line gone they rule again, and the closing test below needs
    // a minimum the title fails.
    testsupport::execAdmin("UPDATE kavro_fin.parametros_empenho SET dias_minimo_vencimento = 5 WHERE codigo_empenho = '500'");

    // A return title saved on closing with a due period below the minimum:
    // the window stays open with the message.
    lista->utiliza_devolucao = 1;
    perguntas = {ModalResult::Yes};
    mensagens.clear();
    bool aberta = false;
    edita(5905, [&] {
        digita(detalhe()->DBEdit1, S("PREV-DEV"), detalhe()->DBEdit2);
        detalhe()->B_Sair->Click();
        aberta = detalhe()->isVisible();
        // The refusal kept the window open, so it must be closed by hand for edita() to return.
        detalhe()->Cancela();
    });
    EXPECT_TRUE(aberta);
    EXPECT_EQ(mensagens, (QStringList{S("Dados alterados. Deseja gravar o registro?"),
                                      S("O prazo de vencimento deve ser maior que 60 dias!")}));
    // The new number is stored although the window stayed open: the period is checked after the
    // save, so the message does not undo what was written.
    EXPECT_EQ(titulo(5905, "numero_titulo"), S("PREV-DEV"));
    testsupport::execAdmin("UPDATE kavro_fin.parametros SET dias_minimo_vencimento = 0 WHERE codigo_empresa = 1");
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET numero_titulo = 'PREV-01/27'"
                           " WHERE sequencial_titulo_pagar = 5905");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Re-reading a title after its occurrences changed writes nothing and leaves
// the session's transaction alone; the record shows the stored values.
TEST_F(TituloPagarDetalheTest, RecarregaTituloSemGravarNemConfirmar)
{
    // The row count of this table is compared before and after, as a trace of anything the
    // re-reading might write there.
    const QString linhasIn = S("SELECT COUNT(*) FROM kavro.clausula_in_linhas");
    const QString antes = valor(linhasIn);
    bool emTransacao = false;
    QString valorMostrado;
    // Starts with the failing value, as emTransacao does, so the test cannot pass if the callback
    // never runs.
    bool pendente = true;
    edita(5905, [&] {
        // An unsaved change that the re-reading has to throw away; the record must show PREV-01/27
        // again afterwards.
        campo("NUMERO_TITULO").SetAsString(S("DIGITADO"));
        // The stored row is changed behind the open window, so the new 2600 and 40 can reach the
        // record only by being read again.
        testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET valor = 2600, abatimento = 40"
                               " WHERE sequencial_titulo_pagar = 5905");
        // A transaction opened by the caller. If RecarregaTitulo() committed or rolled back,
        // InTransaction() would be false right after it. The rollback comes only once that has
        // been noted.
        db->StartTransaction();
        detalhe()->RecarregaTitulo();
        emTransacao = db->InTransaction();
        db->Rollback();
        valorMostrado = campo("VALOR").AsString() + S("|") + campo("ABATIMENTO").AsString() + S("|") +
                        campo("NUMERO_TITULO").AsString() + S("|") + campo("CODIGO_ESPECIE").AsString();
        // The re-read record must look untouched: no pending updates and back in browse state, so
        // closing the window has nothing to ask about.
        pendente = q().UpdatesPending() || q().State() != DataSetState::Browse;
    });
    // The change above was made before the transaction began, so the rollback does not cover it
    // and the values are put back here.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET valor = 2500, abatimento = 0"
                           " WHERE sequencial_titulo_pagar = 5905");
    EXPECT_TRUE(emTransacao);
    EXPECT_EQ(valor(linhasIn), antes);
    EXPECT_EQ(valorMostrado, S("2600|40|PREV-01/27|TIT"));
    EXPECT_FALSE(pendente);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// Moving a title with invoices away from the invoice origins and answering
// Yes unlinks them only when the title is saved; a cancel keeps the links.
TEST_F(TituloPagarDetalheTest, OrigemSemNotasDesvinculaSoAoGravar)
{
    // A single link is enough to make the window ask. It is not deleted at the end because the
    // last save in this test removes it.
    testsupport::execAdmin("INSERT INTO kavro_mat.vencimentos_nota VALUES (6001, 5905)");
    const QString links = S("SELECT COUNT(*) FROM kavro_mat.vencimentos_nota WHERE sequencial_titulo_pagar = 5905");
    // The option is clicked as a user would do it, so that the window's own handling of the change
    // runs. The size check guards index 3; being an ASSERT inside a lambda, it leaves only the
    // lambda and not the test.
    const auto escolheOutrasDespesas = [&] {
        QList<QRadioButton *> opcoes = detalhe()->RG_Origem->findChildren<QRadioButton *>();
        ASSERT_GT(opcoes.size(), 3);
        QTest::mouseClick(opcoes[3], Qt::LeftButton); // "Outras Despesas"
    };
    perguntas = {ModalResult::Yes};
    QString origem;
    edita(5905, [&] {
        escolheOutrasDespesas();
        origem = campo("ORIGEM").AsString();
        // After the Yes the origin has already changed in the record, but the unlinking is only
        // noted for later; cancelling then leaves the link in the table.
        EXPECT_TRUE(detalhe()->DesvinculaNotasAoGravar());
        detalhe()->Cancela();
    });
    EXPECT_EQ(origem, S("D"));
    EXPECT_EQ(mensagens, QStringList{S("As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?")});
    EXPECT_EQ(valor(links), S("1"));

    // Answering No puts the origin back to "P" at once, in addition to keeping the link.
    perguntas = {ModalResult::No};
    edita(5905, [&] {
        escolheOutrasDespesas();
        origem = campo("ORIGEM").AsString();
        detalhe()->Cancela();
    });
    EXPECT_EQ(origem, S("P"));
    EXPECT_EQ(valor(links), S("1"));

    // Same answer as the first time, but followed by a save: now the link is gone and the new
    // origin is stored.
    perguntas = {ModalResult::Yes};
    edita(5905, [&] {
        escolheOutrasDespesas();
        detalhe()->B_Grava->Click();
    });
    EXPECT_EQ(valor(links), S("0"));
    EXPECT_EQ(titulo(5905, "origem"), S("D"));
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET origem = 'P' WHERE sequencial_titulo_pagar = 5905");
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The origin options: "Acadêmico" only where the school is used, at index
// 5; the contract controls follow a contract title, the enrolment controls
// an academic one.
TEST_F(TituloPagarDetalheTest, OpcoesDeOrigemEControlesDaOrigem)
{
    const QStringList sete{S("Notas de Entradas"), S("Contratos"), S("Adiantamento"), S("Outras Despesas"),
                           S("Previsões"), S("Conversão"), S("Folha Pagamento")};
    EXPECT_EQ(detalhe()->RG_Origem->Items(), sete);
    // The advance payment option is listed but cannot be chosen.
    EXPECT_FALSE(detalhe()->RG_Origem->ItemEnabled(2));

    // The setting is needed only while the windows are being built, so it is switched back right
    // after novaLista(); the window checked below keeps the options it was built with.
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_academico = 1");
    novaLista();
    testsupport::execAdmin("UPDATE kavro.config_kavro SET utiliza_academico = 0");
    QStringList oito = sete;
    // Inserting at 5 moves "Conversão" to 6 and "Folha Pagamento" to 7. Captions and stored values
    // must shift together, which is why the value at index 5 is checked too.
    oito.insert(5, S("Acadêmico"));
    EXPECT_EQ(detalhe()->RG_Origem->Items(), oito);
    EXPECT_EQ(detalhe()->RG_Origem->Values.value(5), S("C"));

    struct Caso {
        double chave;
        bool contrato, documento, notas;
    };
    // A contract title, an academic one and one that is neither. All three are shown in the window
    // built with the school in use, since novaLista() is not called again.
    for (const Caso &c : {Caso{5902, true, false, true}, Caso{5906, false, true, false}, Caso{5905, false, false, false}}) {
        bool contrato = false, documento = false, notas = false;
        edita(c.chave, [&] {
            contrato = detalhe()->DBEdit18->isVisible() && detalhe()->B_Contrato->isVisible();
            documento = detalhe()->dbdtDocumento->isVisible() && detalhe()->b_Matricula->isVisible();
            // The tab is looked up by its page and not by a fixed number, so the check does not
            // depend on the order of the tabs.
            notas = detalhe()->PageControl1->isTabVisible(detalhe()->PageControl1->indexOf(detalhe()->TabSheet6));
            detalhe()->Cancela();
        });
        EXPECT_EQ(contrato, c.contrato) << c.chave;
        EXPECT_EQ(documento, c.documento) << c.chave;
        EXPECT_EQ(notas, c.notas) << c.chave;
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The due date may not be left empty, and the discount's last day may not
// follow it.
TEST_F(TituloPagarDetalheTest, DatasDoDocumento)
{
    QString desconto;
    edita(5905, [&] {
        // Leaving the due date empty brings the first message. The date is then set again
        // directly, because the next check compares the discount's last day with it.
        digita(detalhe()->DBDateEdit3, QString(), detalhe()->DBEdit7);
        campo("DATA_VENCIMENTO").SetAsDateTime(DateTime::fromDate(2027, 1, 25));
        // 1/2/2027 is seven days after the due date. The comparison is made when DBEdit8 is left,
        // and the outcome is an empty date, not one moved back to the due date.
        campo("DATA_DESCONTO").SetAsDateTime(DateTime::fromDate(2027, 2, 1));
        digita(detalhe()->DBEdit8, S("0"), detalhe()->DBEdit7);
        desconto = campo("DATA_DESCONTO").AsString();
        detalhe()->Cancela();
    });
    EXPECT_EQ(mensagens, (QStringList{S("Atenção! Informe a data de vencimento! "),
                                      S("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de "
                                        "Vencimento do Título!")}));
    EXPECT_EQ(desconto, QString());
}

// What was paid outside the payment modalities: reversals subtract,
// payments of a modality are left out.
TEST_F(TituloPagarDetalheTest, TotalPagoSemModalidade)
{
    // The rows are added before the title is opened. The expected 540 implies 640 of other
    // payments on this title: 640 less the reversal of 100, with the 70 ignored because it carries
    // a modality.
    testsupport::execAdmin("INSERT INTO kavro_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,"
                           " data_pagamento, valor_pago, estorno, id_titulo_pagar_modalidade) VALUES"
                           " (88001, 5909, DATE '2026-12-10', 100, 1, NULL),"
                           " (88002, 5909, DATE '2026-12-11', 70, 0, 1)");
    abre(5909);
    // Kept in a variable so that the added rows are deleted before the check.
    const double total = detalhe()->TotalPagoSemModalidade();
    testsupport::execAdmin("DELETE FROM kavro_fin.pagamento_titulo WHERE sequencial_pagamento_titulo IN (88001, 88002)");
    EXPECT_DOUBLE_EQ(total, 540);
}

// The look-ups' statements open on the demo rows with the rows the Part
// offers (the supplier's own contracts and favoured parties, the user's
// species, active suppliers with an entity).
static bool emOrdemNumerica(const QStringList &codigos)
{
    // Compares the codes as numbers, since as text "10" would come before "2". Equal neighbours
    // pass, and so does an empty or one-row list, which is why the caller also asks for more than
    // two rows.
    return std::is_sorted(codigos.begin(), codigos.end(),
                          [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
}

TEST_F(TituloPagarDetalheTest, PesquisasOferecemAsLinhasDoTitulo)
{
    struct Caso {
        const char *nome, *sql;
        // Replaces the %1 of the statement; null means that there is no such place. The text
        // "NULL" makes the supplier comparison match no row, so the list must come out empty.
        const char *argumento;
        QStringList valores; // the dialog's result column of each row
        int coluna = 0;
    };
    namespace Sql = TituloPagarDetalheSQL;
    // Three of the empty lists are not expectations: species, suppliers and companies are checked
    // by rules of their own in the loop. Only the case without a supplier really expects no rows.
    const Caso casos[] = {
        {"espécies da ANA", Sql::PesquisaEspecie, nullptr, {}},
        {"fornecedores ativos com entidade", Sql::PesquisaFornecedor, nullptr, {}},
        {"contratos do fornecedor 10", Sql::PesquisaContrato, "10", {S("1")}, 1},
        {"matrículas da empresa 1", Sql::PesquisaMatricula, "1", {S("4411")}},
        {"favorecidos do fornecedor 10", Sql::PesquisaFavorecido, "10", {S("11"), S("22")}},
        {"sem fornecedor nenhum favorecido", Sql::PesquisaFavorecido, "NULL", {}},
        {"empresas permitidas por código", Sql::PesquisaEmpresa, nullptr, {}}, // "Empresa" and "Local"
    };
    // Company 1's row rewritten: it now lies after the others.
    testsupport::execAdmin("UPDATE kavro_fis.empresa SET razao_social = razao_social WHERE codigo_empresa = 1");
    for (const Caso &c : casos) {
        Query p(*db);
        QString sql = S(c.sql);
        if (c.argumento)
            sql = sql.arg(S(c.argumento));
        p.SQL.SetText(sql);
        // Only some of the statements filter by user, so the parameter is looked up and set where
        // it exists.
        if (Param *u = p.FindParam(QStringLiteral("usuario")))
            u->SetAsString(QStringLiteral("ANA"));
        p.Open();
        QStringList linhas;
        for (; !p.Eof(); p.Next())
            linhas << p.Fields(c.coluna).AsString();
        // The special checks are found by the text of the case name. Renaming a case in the table
        // means renaming it here too, or it falls through to the last branch and is compared with
        // an empty list.
        if (QString::fromUtf8(c.nome) == S("espécies da ANA"))
            EXPECT_EQ(linhas.size(), 3) << linhas.join(u',').toStdString();
        else if (QString::fromUtf8(c.nome) == S("fornecedores ativos com entidade"))
            EXPECT_FALSE(linhas.contains(S("Comércio Parado Ltda"))) << linhas.join(u',').toStdString();
        else if (QString::fromUtf8(c.nome) == S("empresas permitidas por código"))
            EXPECT_TRUE(emOrdemNumerica(linhas) && linhas.size() > 2) << linhas.join(u',').toStdString();
        else
            EXPECT_EQ(linhas, c.valores) << c.nome;
    }
}

// A supplier picked with F3 through the look-up dialog is checked as if typed.
TEST_F(TituloPagarDetalheTest, FornecedorEscolhidoPelaPesquisa)
{
    TF_PesquisaGlobal5 = Form::CreateForm<TF_PesquisaGlobal5_Class>(nullptr);
    QString nome;
    abre(5905);
    // Called for both windows, the dialog's call being nested in the detail window's. The first
    // test tells them apart, and without it the dialog would be handled as if it were the title.
    janela = [&](Form *w) {
        if (w == TF_PesquisaGlobal5) {
            EXPECT_TRUE(TF_PesquisaGlobal5->Query->Locate(S("Código"), Variant(11.0)));
            TF_PesquisaGlobal5->B_OK->Click();
            return ModalResult::None;
        }
        detalhe()->DBEdit2->setFocus();
        // F3 opens the dialog modally, so keyClick() comes back only after it has closed; by then
        // the supplier has been taken over and its name can be read.
        QTest::keyClick(detalhe()->DBEdit2, Qt::Key_F3);
        nome = campo("RAZAO_SOCIAL_FORNECEDOR").AsString();
        detalhe()->Cancela();
        return ModalResult::Cancel;
    };
    lista->B_Altera->Click();
    // The global pointer is set to null before the dialog is freed, so it never points to a
    // destroyed form.
    std::exchange(TF_PesquisaGlobal5, nullptr)->Free();
    EXPECT_EQ(nome, S("Transportes Boa Viagem Ltda"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// A new title's converted values: index 1 keeps the value as the title's
// own, any other index converts it at the day's quote.
TEST_F(TituloPagarDetalheTest, ValoresConvertidosDeUmNovoTitulo)
{
    abre(-1);
    q().Insert();
    campo("VALOR").SetAsFloat(100);
    campo("CODIGO_INDICE").SetAsInteger(1);
    AtualizaValoresConvertidos(q(), S("D"));
    EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 100);
    // With index 1 the title's own value is the 100 as typed, and the total is that value times
    // the quote of index 1.
    EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").AsFloat(), 100 * RetornaValorIndice(Variant(1.0)));
    campo("CODIGO_INDICE").SetAsInteger(3);
    AtualizaValoresConvertidos(q(), S("D"));
    // With any other index the roles swap: the total keeps the 100 and the title's own value
    // becomes 100 * 5.3987 = 539.87. Checking the quote itself first rules out a quote of 0 or 1,
    // which would hide a wrong multiplication.
    const double cotacao = RetornaValorIndice(Variant(3.0));
    EXPECT_NEAR(cotacao, 5.3987, 1e-9);
    EXPECT_DOUBLE_EQ(campo("VALOR_TOTAL").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(campo("VALOR_TITULO").AsFloat(), 100 * cotacao);
    EXPECT_DOUBLE_EQ(campo("VALOR_ABERTO").AsFloat(), 100);
    // The inserted record served only for the calculation and is dropped without being stored.
    q().Cancel();
}

// The window on a demo title: its tabs in order and its picture.
TEST_F(TituloPagarDetalheTest, JanelaSobreUmTituloDeDemonstracao)
{
    QStringList abas;
    QImage figura;
    QWidget *fornecedor = nullptr;
    edita(5901, [&] {
        // Hidden tabs count too, so this checks the full order of the pages and not which of them
        // the title shows.
        for (int i = 0; i < detalhe()->PageControl1->count(); ++i)
            abas << detalhe()->PageControl1->tabText(i);
        fornecedor = detalhe()->findChild<QWidget *>(S("DBEdit2_Descricao"));
        // Taken while the window is shown, before Cancela() closes it.
        figura = testsupport::windowPicture(detalhe(), QStringLiteral(VALTRINO_TEST_OUT), QStringLiteral("TF_Titulo_Pagar_Detalhe"));
        detalhe()->Cancela();
    });
    EXPECT_EQ(abas, (QStringList{S("Documento"), S("Distribuição Financeira"), S("Favorecido"), S("Modalidade Pagamento"),
                                 S("Histórico Pagamento"), S("Ocorrências"), S("Anexos"), S("Nota Entrada"),
                                 S("Histórico Cancelamento PagFor"), S("Conversão"), S("Títulos de Adiantamento"),
                                 S("Hist. Cancelamento Baixa")}));
    ASSERT_NE(fornecedor, nullptr);
    // Ink wider than 20 pixels in the description field means that the supplier's name was really
    // drawn and the field is not blank.
    EXPECT_GT(testsupport::inkInField(figura, detalhe(), fornecedor).width(), 20);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The showing rules: which groups of controls a title opens with, by how it
// was opened, its approval situation, its origin and the user's rights.
TEST_F(TituloPagarDetalheTest, GruposDeControlesPorCasoDeExibicao)
{
    using G = GrupoControle;
    // Groups that appear in neither list are not checked, so a row states only what its case is
    // about.
    struct Caso {
        const char *nome;
        double chave;
        std::vector<std::string> preparo; // undone by the case's `desfaz`
        std::vector<std::string> desfaz;
        std::vector<G> ligados, desligados;
    };
    const std::string aprovacao = "UPDATE kavro.config_kavro SET aprovacao_pagamento = 1";
    const std::string semAprovacao = "UPDATE kavro.config_kavro SET aprovacao_pagamento = 0";
    const std::string altera0 = "UPDATE kavro_fin.parametros SET altera_titulo_pagar = 0 WHERE codigo_empresa = 1";
    const std::string altera1 = "UPDATE kavro_fin.parametros SET altera_titulo_pagar = 1 WHERE codigo_empresa = 1";
    // Neighbouring rows differ by one condition. Title 5901 has species, value and due dates
    // locked while approval is in force and usable without it, but company and supplier stay
    // locked in both. Title 5904, opened for consultation, has the instalments usable either way,
    // while the costs follow the user's right to change the distribution. Rows that set altera0
    // undo it with altera1, which is the resting state of the table.
    const Caso casos[] = {
        {"vistado aberto para alterar", 5901, {aprovacao, altera1}, {semAprovacao},
         {G::Numero, G::Encargos, G::Banco, G::TaxaBoleto, G::Indice, G::Observacao, G::ObservacaoPagFor, G::Novo},
         {G::Origem, G::Especie, G::Fornecedor, G::Valor, G::Emissao, G::Vencimentos, G::Desconto}},
        {"vistado sem aprovação em vigor", 5901, {altera1}, {},
         {G::Especie, G::Valor, G::Vencimentos, G::Numero, G::Encargos, G::EmpresaLocal},
         {G::Empresa, G::Fornecedor}},
        {"aprovado com pagamentos", 5909, {aprovacao, altera1}, {semAprovacao},
         {G::Numero, G::Encargos}, {G::Indice, G::Valor}},
        {"folha de pagamento", 5908, {}, {},
         {G::ObservacaoPagFor},
         {G::Numero, G::Fornecedor, G::EmpresaLocal, G::Especie, G::Empresa, G::Indice, G::Valor, G::Encargos,
          G::Banco, G::TaxaBoleto, G::Emissao, G::Vencimentos, G::Desconto, G::Observacao, G::Origem}},
        {"tributação de entrada", 5904,
         {"UPDATE kavro_fin.titulo_pagar SET sequencial_tributacao_entrada = 1 WHERE sequencial_titulo_pagar = 5904"},
         {"UPDATE kavro_fin.titulo_pagar SET sequencial_tributacao_entrada = NULL WHERE sequencial_titulo_pagar = 5904"},
         {G::Observacao, G::ObservacaoPagFor, G::Ocorrencias, G::AlteraLinhas},
         {G::Numero, G::Valor, G::Especie, G::Encargos, G::Banco, G::Parcela, G::Custos}},
        {"consultado sem direito de alterar a distribuição", 5904,
         {aprovacao, altera0, "UPDATE kavro_rh.funcionario SET alterar_distribuicao = 0 WHERE username = 'ANA'"},
         {semAprovacao, altera1, "UPDATE kavro_rh.funcionario SET alterar_distribuicao = NULL WHERE username = 'ANA'"},
         {G::Parcela}, {G::Custos}},
        {"consultado com direito de alterar a distribuição", 5904,
         {aprovacao, altera0, "UPDATE kavro_rh.funcionario SET alterar_distribuicao = 1 WHERE username = 'ANA'"},
         {semAprovacao, altera1, "UPDATE kavro_rh.funcionario SET alterar_distribuicao = NULL WHERE username = 'ANA'"},
         {G::Parcela, G::Custos}, {G::Numero}},
        {"aprovado protegido só consultado", 5904, {aprovacao, altera0}, {semAprovacao, altera1},
         {G::Parcela},
         {G::Numero, G::Especie, G::Valor, G::Encargos, G::Banco, G::Indice, G::Observacao, G::ObservacaoPagFor,
          G::Novo, G::MenuCustos, G::OrigemGravavel}},
        {"origem vazia vira nota de entrada", 5911,
         {"UPDATE kavro_fin.titulo_pagar SET origem = NULL WHERE sequencial_titulo_pagar = 5911"},
         {"UPDATE kavro_fin.titulo_pagar SET origem = 'D' WHERE sequencial_titulo_pagar = 5911"},
         {G::AbaNotaEntrada, G::Numero}, {G::Empresa, G::Fornecedor}},
        {"contrato sem novo", 5902, {}, {}, {G::Numero}, {G::Novo}},
        {"adiantamento", 5903, {}, {}, {G::Numero}, {G::Origem, G::Fornecedor, G::Parcela}},
    };
    for (const Caso &c : casos) {
        // Run before novaLista(), so the windows are built and the title is read under the
        // settings of the case.
        for (const std::string &sql : c.preparo)
            testsupport::execAdmin(sql);
        novaLista();
        // Filled while the window is open and checked after the undoing. A group never recorded
        // reads as false, so the usable groups fail if the callback did not run.
        std::map<G, bool> estado;
        bool novoVisivel = true;
        QString origem;
        edita(c.chave, [&] {
            for (G g : c.ligados)
                estado[g] = detalhe()->GrupoLigado(g);
            for (G g : c.desligados)
                estado[g] = detalhe()->GrupoLigado(g);
            novoVisivel = detalhe()->B_Novo->isVisible();
            origem = campo("ORIGEM").AsString();
            detalhe()->Cancela();
        });
        for (const std::string &sql : c.desfaz)
            testsupport::execAdmin(sql);
        for (G g : c.ligados)
            EXPECT_TRUE(estado[g]) << c.nome << ": group " << int(g) << " should be usable";
        for (G g : c.desligados)
            EXPECT_FALSE(estado[g]) << c.nome << ": group " << int(g) << " should be locked";
        // The contract title needs more than a locked group: the button must not be visible at
        // all.
        if (c.chave == 5902) {
            EXPECT_FALSE(novoVisivel) << c.nome;
        }
        // The record itself has to carry "M" although the stored origin is null, in addition to
        // the invoice tab being usable.
        if (c.chave == 5911) {
            EXPECT_EQ(origem, S("M")) << c.nome;
        }
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// The approval view keeps the controls its opener disabled and, opened from
// an occurrence, its tab; opened twice on a title in dollars, the summary's
// captions carry each symbol once.
TEST_F(TituloPagarDetalheTest, VisaoDeAprovacaoELegendasDeMoeda)
{
    bool encargos = true;
    edita(5905, [&] {
        detalhe()->aprovacao = true;
        // Plays the part of the opener, which disables the controls before the rules run.
        // AtivaDesativaControle() must then leave them disabled instead of enabling them for this
        // title.
        for (QObject *o : detalhe()->ControlesDoGrupo[GrupoControle::Encargos])
            qobject_cast<QWidget *>(o)->setEnabled(false);
        detalhe()->AtivaDesativaControle();
        encargos = detalhe()->GrupoLigado(GrupoControle::Encargos);
        // Cleared before the window closes, so the approval view does not outlast this showing.
        detalhe()->aprovacao = false;
        detalhe()->Cancela();
    });
    EXPECT_FALSE(encargos);

    // Opened from an occurrence row with "Documento" hidden, it stays on "Ocorrências".
    novaLista();
    // Taken after novaLista() and valid only for the window it made; the loop further down fetches
    // the window anew for that reason.
    PageControl &abas = *detalhe()->PageControl1;
    abas.setTabVisible(abas.indexOf(detalhe()->TabSheet1), false);
    abas.SetActivePage(detalhe()->TabSheet5);
    TabSheet *aberta = nullptr;
    edita(5905, [&] {
        aberta = abas.ActivePage();
        detalhe()->Cancela();
    });
    EXPECT_EQ(aberta, detalhe()->TabSheet5);

    QStringList legendas;
    // Index 3 makes the title one in dollars, which brings the foreign currency caption into use.
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET codigo_indice = 3 WHERE sequencial_titulo_pagar = 5911");
    for (int vez = 0; vez < 2; ++vez) {
        novaLista();
        edita(5911, [&] {
            // Each pass overwrites the captions, so the comparison below is made on the second
            // showing.
            legendas = {detalhe()->lbMoedaNacional->Caption(), detalhe()->lbMoedaEstrangeira->Caption()};
            detalhe()->Cancela();
        });
    }
    testsupport::execAdmin("UPDATE kavro_fin.titulo_pagar SET codigo_indice = 1 WHERE sequencial_titulo_pagar = 5911");
    EXPECT_EQ(legendas, (QStringList{S("Moeda Nacional (R$) "), S("US$")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
