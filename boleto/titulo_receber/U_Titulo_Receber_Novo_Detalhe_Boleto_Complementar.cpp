/*
 * Turns the receivable title selected in the list window into a complementary or substitute title,
 * lets the user undo that conversion, prints the new title's boleto and shows its data. The form
 * is filled from the list and detail windows when shown; saving calls a database package, and
 * AbreGerado then reads the result into Q_TituloReceberGerado. That query is the shared state:
 * printing, undoing and the read-only view work from its current row, so it has to be reopened
 * before each use. The account goes to the package as v_sequencial_conta_corrente, not as the
 * number on screen, so code that changes the editor must keep the key in step.
 */
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/plugboleto/PlugBoleto.h"
#include "boleto/titulo_receber/BoletoTituloReceber.h"
#include "boleto/titulo_receber/JanelasTituloReceber.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QGridLayout>

// The view window reaches the generated title through this pointer, so it has to point to the open
// complementary window while the view is shown.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar = nullptr;
TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza *F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza = nullptr;

namespace {

const QString BaseDados = QStringLiteral("Data_Base");

// A title number split with the company's instalment separator: F is the
// number with "/" and "-" turned into the separator, INICIO the position
// after its first separator, FIM the position before its third (0 counts
// for a missing one). PREFIXO keeps INICIO minus the width of FIM written in
// decimal characters of the number; SUFIXO follows FIM's separator;
// PARCELA is the digits between INICIO and FIM (to the end when FIM is
// before INICIO), 1 when there are none.
const QString SqlNumeroTitulo = QStringLiteral(R"(/*PRG #6085*/
SELECT substr(x.numero, 1, GREATEST(x.inicio - length(CAST(x.fim AS varchar)), 0)) AS PREFIXO,
       CASE WHEN x.fim > 0 THEN substr(x.numero, x.fim + 2, 100) END AS SUFIXO,
       COALESCE(NULLIF(kavro.so_numero(trim(CASE WHEN x.fim < x.inicio THEN substr(x.f, x.inicio, 100)
                                                 ELSE substr(x.f, x.inicio, x.fim - x.inicio + 1) END)), ''), '1')
           AS PARCELA
  FROM (SELECT y.numero, y.f,
               strpos(y.f, y.sep) + 1 AS inicio,
               CASE WHEN y.sep <> '' AND array_length(string_to_array(y.f, y.sep), 1) > 3
                    THEN length(split_part(y.f, y.sep, 1)) + length(split_part(y.f, y.sep, 2))
                         + length(split_part(y.f, y.sep, 3)) + 2 * length(y.sep) + 1
                    ELSE 0 END - 1 AS fim
          FROM (SELECT t.numero_titulo AS numero,
                       replace(replace(t.numero_titulo, '/', '-'), '-', COALESCE(p.separador_sufixo_parcela, '-')) AS f,
                       COALESCE(p.separador_sufixo_parcela, '-') AS sep
                  FROM kavro_fin.titulo_receber t
                  LEFT JOIN kavro_fin.parametros p ON p.codigo_empresa = t.codigo_empresa
                 WHERE t.sequencial_titulo_receber = :sequencial) y) x)");

// A candidate number counts as taken only within the same company, client and title kind; the same
// number under another client does not block it. The lowest key is returned, so repeated searches
// give the same title.
const QString SqlLocalizaTitulo = QStringLiteral(R"(SELECT sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER
  FROM kavro_fin.titulo_receber
 WHERE numero_titulo LIKE :NUMERO_TITULO
   AND codigo_empresa = :CODIGO_EMPRESA
   AND codigo_cliente = :CODIGO_CLIENTE
   AND sequencial_especie_titulo = :SEQUENCIAL_ESPECIE_TITULO
 ORDER BY sequencial_titulo_receber
 LIMIT 1)");

// Follows the conversion from its origin to its results: the selected title is looked up as an
// origin item, and the destination items of that same conversion give the generated titles. With
// several, the lowest key comes first and is the row the code reads. In PostgreSQL a null operand
// makes the whole "code - name" text null, so a title without a bank shows a blank instead of a
// lone dash. NUMERO_CONTA prefers the correspondent account, as b_imprimeClick does when it picks
// the account key.
const QString SqlTituloReceberGerado = QStringLiteral(R"(SELECT t.sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER,
       t.codigo_empresa AS CODIGO_EMPRESA,
       t.codigo_empresa_local || ' - ' || COALESCE(el.razao_social, '') AS RAZAO_SOCIAL_EMPRESA_ORIGEM,
       t.codigo_empresa || ' - ' || COALESCE(em.razao_social, '') AS RAZAO_SOCIAL_EMPRESA,
       t.sequencial_especie_titulo || ' - ' || COALESCE(et.descricao, '') AS DESCRICAO_ESPECIE_TITULO,
       t.numero_titulo AS NUMERO_TITULO,
       t.codigo_cliente || ' - ' || COALESCE(c.razao_social, '') AS RAZAO_SOCIAL_CLIENTE,
       '' AS EMITENTE,
       t.codigo_representante || ' - ' || COALESCE(r.nome, '') AS RAZAO_SOCIAL_REPRESENTANTE,
       t.codigo_empenho || ' - ' || COALESCE(ep.descricao, '') AS DESCRICAO_EMPENHO,
       t.id_especie_cobranca || ' - ' || COALESCE(ec.descricao, '') AS DESCRICAO_ESPECIE_COBRANCA,
       t.codigo_banco || ' - ' || COALESCE(b.nome, '') AS NOME_BANCO,
       '' AS DESCRICAO_OBJETO_CUSTO,
       cc.numero_conta || ' - ' || COALESCE(cc.nome, '') AS NOME_CONTA_CORRENTE,
       t.banco_correspondente || ' - ' || COALESCE(bc.nome, '') AS NOME_BANCO_CORRESPONDENTE,
       ccc.numero_conta || ' - ' || COALESCE(ccc.nome, '') AS NOME_CONTA_CORRESPONDENTE,
       t.data_emissao AS DATA_EMISSAO,
       t.data_vencimento_original AS DATA_VENCIMENTO_ORIGINAL,
       t.data_vencimento AS DATA_VENCIMENTO,
       CAST(t.codigo_indice AS varchar) AS DESCRICAO_INDICE,
       t.valor AS VALOR,
       t.multa AS MULTA,
       t.mora_diaria AS MORA_DIARIA,
       t.desconto AS DESCONTO,
       t.abatimento AS ABATIMENTO,
       kavro_fin.pkg_titulo_receber__valor_atualizado(t.sequencial_titulo_receber, CAST(kavro.sysdate() AS date))
           AS VALOR_ATUALIZADO,
       t.numero_titulo_banco AS NUMERO_TITULO_BANCO,
       substr(t.observacao, 1, 250) AS DESC_OBSERVACAO,
       t.sequencial_conta_corrente AS SEQUENCIAL_CONTA_CORRENTE,
       t.seq_conta_correspondente AS SEQ_CONTA_CORRESPONDENTE,
       COALESCE(ccc.numero_conta, cc.numero_conta) AS NUMERO_CONTA,
       t.id_especie_cobranca AS ID_ESPECIE_COBRANCA
  FROM kavro_fin.titulo_receber t
  LEFT JOIN kavro_fis.empresa em ON em.codigo_empresa = t.codigo_empresa
  LEFT JOIN kavro_fis.empresa el ON el.codigo_empresa = t.codigo_empresa_local
  LEFT JOIN kavro_fin.especie_titulo et ON et.sequencial_especie_titulo = t.sequencial_especie_titulo
  LEFT JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente
  LEFT JOIN kavro_ven.representante r ON r.codigo_representante = t.codigo_representante
  LEFT JOIN kavro_ger.empenho ep ON ep.codigo_empenho = t.codigo_empenho
  LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = t.id_especie_cobranca
  LEFT JOIN kavro_fin.banco b ON b.codigo_banco = t.codigo_banco
  LEFT JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = t.sequencial_conta_corrente
  LEFT JOIN kavro_fin.banco bc ON bc.codigo_banco = t.banco_correspondente
  LEFT JOIN kavro_fin.conta_corrente ccc ON ccc.sequencial_conta_corrente = t.seq_conta_correspondente
 WHERE t.sequencial_titulo_receber IN (
       SELECT d.sequencial_titulo_destino
         FROM kavro_fin.item_conversao_receber d
        WHERE d.sequencial_conversao IN (SELECT o.sequencial_conversao
                                           FROM kavro_fin.item_conversao_receber o
                                          WHERE o.sequencial_titulo_origem = :SEQUENCIAL_TITULO_RECEBER))
 ORDER BY t.sequencial_titulo_receber)");

// A row here means a boleto already exists for the title. Undoing is then refused, and printing
// reprints instead of opening the first-issue window.
const QString SqlVerificaBoleto = QStringLiteral(
    "SELECT id_titulo_receber_boleto FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :TITULO");

// The accounts of the bank with a number, restricted to the title's local
// company and its branches when the detail window says so.
const QString SqlContas = QStringLiteral(R"(SELECT cc.numero_conta AS "Conta", cc.nome AS "Nome", cc.codigo_banco AS "Banco",
       cc.codigo_agencia AS "Agência", cc.sequencial_conta_corrente AS "ID"
  FROM kavro_fin.conta_corrente cc
  JOIN kavro_fin.agencia a ON a.codigo_banco = cc.codigo_banco AND a.codigo_agencia = cc.codigo_agencia
 WHERE cc.codigo_banco = %1%2)");

// Starts with AND and uses the alias cc, so it can only be appended inside the WHERE of a
// statement that names conta_corrente that way. One arg call fills both %1 markers. It accepts
// accounts of company %1 and of the companies whose filial row has %1 as codigo_empresa_filial.
const QString SqlEmpresaLocal = QStringLiteral(
    "\n   AND (cc.codigo_empresa = %1 OR cc.codigo_empresa IN (SELECT f.codigo_empresa FROM kavro_fis.filial f "
    "WHERE f.codigo_empresa_filial = %1))");

// Tool-bar and editor colours: clBtnFace locked, clWindow open.
void Abre(QWidget *w, bool aberto)
{
    w->setEnabled(aberto);
    QPalette p = w->palette();
    // Base is the palette role behind an editor's text, so a locked editor takes the button colour
    // and blends with the form.
    p.setColor(QPalette::Base, aberto ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    w->setPalette(p);
}

// Gives 0 for empty text and for anything that is not entirely a number: " 12 " gives 12, while
// "12a" gives 0. Callers treat 0 as nothing entered. The conversion uses the C locale, so a
// decimal comma is not accepted.
double Numero(const QString &texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

// A whole number typed in an editor, as text for a look-up statement.
QString Inteiro(double n)
{
    // Going through qint64 avoids the exponent form: QString::number on the double 12345678 would
    // give "1.23457e+07", which is useless as a key in a statement or a message. A fraction is cut
    // off, not rounded.
    return QString::number(qint64(n));
}

Field &Campo(DataSet &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

// First column of the first row, or a null Variant when there is no row. Callers use isNull as
// "does not exist", so the selected column should be one that is filled in every row, such as a
// key. Liga binds the parameters and therefore runs before Open.
Variant Um(const QString &Sql, const std::function<void(Query &)> &Liga = {})
{
    Query q(BaseDados);
    q.SQL->SetText(Sql);
    if (Liga)
        Liga(q);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

} // namespace

// Builds the controls, connects the handlers and prepares the queries, but reads no title data.
// That waits for FormShow, because the list and detail windows are needed for it.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar(QWidget *Owner)
    : TF_Consult_Form5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"));
    SetCaption(QStringLiteral("Título a Receber Detalhe - Boleto Complementar"));
    B_Localiza->SetVisible(false);
    B_Gravar = AddButton(QStringLiteral("B_Gravar"), QStringLiteral("&Gravar"), QStringLiteral("Gravar boleto complementar"));

    Panel *c = Client();
    txtCliente = new Label(c, QStringLiteral("txtCliente"), QString());
    c->AddRow(QStringLiteral("Cliente"), txtCliente);
    edtTitulo = new Edit(c, QStringLiteral("edtTitulo"));
    c->AddRow(QStringLiteral("Título"), edtTitulo);
    // Makes one look-up row: code editor, "..." button and description. The control names come
    // from the suffix, so "Banco" gives edtBanco, btnBanco and txtDescricaoBanco. The pointers are
    // passed by reference because the members themselves are assigned here; handlers can be
    // connected only after these calls.
    auto campo = [c](const QString &nome, const QString &rotulo, Edit *&edit, SpeedButton *&botao, Label *&descricao) {
        auto *linha = new QWidget(c);
        auto *l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        edit = new Edit(linha, QStringLiteral("edt") + nome);
        edit->setFixedWidth(90);
        botao = new SpeedButton(linha, QStringLiteral("btn") + nome, QStringLiteral("..."));
        descricao = new Label(linha, QStringLiteral("txtDescricao") + nome, QString());
        l->addWidget(edit);
        l->addWidget(botao);
        l->addWidget(descricao, 1);
        c->AddRow(rotulo, linha);
        LigaTeclaF3(edit, botao);
    };
    campo(QStringLiteral("ContaContabil"), QStringLiteral("Empenho"), edtContaContabil, btnContaContabil,
          txtDescricaoContaContabil);
    campo(QStringLiteral("EspecieCobranca"), QStringLiteral("Espécie Cobrança"), edtEspecieCobranca, btnEspecieCobranca,
          txtDescricaoEspecieCobranca);
    campo(QStringLiteral("Banco"), QStringLiteral("Banco"), edtBanco, btnBanco, txtDescricaoBanco);
    campo(QStringLiteral("ContaCorrente"), QStringLiteral("Conta Corrente"), edtContaCorrente, btnContaCorrente,
          txtDescricaoContaCorrente);
    edtDataVencimento = new Edit(c, QStringLiteral("edtDataVencimento"));
    // In this mask notation the middle "1" keeps the slashes in the text, which is the form
    // DataVencimento hands to TryStrToDate.
    edtDataVencimento->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
    c->AddRow(QStringLiteral("Vencimento"), edtDataVencimento);
    // The order of the items matters: index 0 is the open value and 1 the updated one, both for
    // the amount shown and for the code sent when saving.
    cxRadioGroupValor = new RadioGroup(c, QStringLiteral("cxRadioGroupValor"), QStringLiteral("Valor"),
                                       {QStringLiteral("Aberto"), QStringLiteral("Atualizado")});
    c->AddRow(cxRadioGroupValor);
    txtValor = new Label(c, QStringLiteral("txtValor"), QString());
    c->AddRow(QStringLiteral("Valor"), txtValor);

    B_Gravar->OnClick = [this](QObject *s) { B_GravarClick(s); };
    b_imprime->OnClick = [this](QObject *s) { b_imprimeClick(s); };
    b_detalhe->OnClick = [this](QObject *s) { b_detalheClick(s); };
    cxRadioGroupValor->OnClick = [this](QObject *s) { cxRadioGroupValorClick(s); };
    btnContaContabil->OnClick = [this](QObject *s) { btnContaContabilClick(s); };
    btnEspecieCobranca->OnClick = [this](QObject *s) { btnEspecieCobrancaClick(s); };
    btnBanco->OnClick = [this](QObject *s) { btnBancoClick(s); };
    btnContaCorrente->OnClick = [this](QObject *s) { btnContaCorrenteClick(s); };
    // The exit handlers look up the descriptions and check the codes. Filling an editor from code
    // does not move the focus, so the look-up buttons call the matching handler themselves.
    edtContaContabil->OnExit = [this](QObject *s) { edtContaContabilExit(s); };
    edtEspecieCobranca->OnExit = [this](QObject *s) { edtEspecieCobrancaExit(s); };
    edtBanco->OnExit = [this](QObject *s) { edtBancoExit(s); };
    edtContaCorrente->OnExit = [this](QObject *s) { edtContaCorrenteExit(s); };
    // Remembers the bank before it is edited, so that edtBancoExit can tell a real change from
    // merely passing through the field.
    edtBanco->OnEnter = [this](QObject *s) { edtBancoEnter(s); };
    edtContaCorrente->OnEnter = [this](QObject *s) { edtContaCorrenteEnter(s); };

    // The window is the owner of each query, so they live as long as it does. Only the statement
    // is set here; the parameters are bound and the query opened at each use.
    auto consulta = [this](const QString &nome, const QString &sql) {
        auto *q = new Query(BaseDados, this);
        q->setObjectName(nome);
        q->SQL->SetText(sql);
        return q;
    };
    Q_NumeroTitulo = consulta(QStringLiteral("Q_NumeroTitulo"), SqlNumeroTitulo);
    Q_LocalizaTitulo = consulta(QStringLiteral("Q_LocalizaTitulo"), SqlLocalizaTitulo);
    Q_TituloReceberGerado = consulta(QStringLiteral("Q_TituloReceberGerado"), SqlTituloReceberGerado);
    Q_VerificaBoleto = consulta(QStringLiteral("Q_VerificaBoleto"), SqlVerificaBoleto);
    // The formats are set after each opening, when the fields are there to receive them. The view
    // window also relies on them: a field with a display format is shown as a number in that
    // format. MORA_DIARIA gets four decimals because a daily amount can be a fraction of a cent:
    // 0.0333 would otherwise read 0.03.
    Q_TituloReceberGerado->AfterOpen += [](DataSet &q) {
        for (const char *nome : {"VALOR", "ABATIMENTO", "DESCONTO", "MULTA", "VALOR_ATUALIZADO"})
            Campo(q, nome).SetDisplayFormat(QStringLiteral(",0.00"));
        Campo(q, "MORA_DIARIA").SetDisplayFormat(QStringLiteral(",0.0000"));
    };
    PlugBoleto = std::make_unique<TConsultasPlugBoleto>(this);
    resize(620, 430);
}

// Defined here because destroying the object held by PlugBoleto needs its complete type, which
// PlugBoleto.h brings into this file.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::~TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar() = default;

// Key of the current generated title, with 0 standing for none. It reads whatever the query last
// loaded, so AbreGerado has to run first when the database may have changed.
double TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TituloGerado() const
{
    if (!Q_TituloReceberGerado->Active() || Q_TituloReceberGerado->IsEmpty())
        return 0;
    return Q_TituloReceberGerado->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
}

// An incomplete or impossible date, such as 31/02, gives a zero DateTime instead of an exception.
DateTime TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::DataVencimento() const
{
    DateTime data;
    return TryStrToDate(edtDataVencimento->Text(), data) ? data : DateTime();
}

// v_origem_processo has to be set before the window is shown: "S" makes it a substitute title,
// anything else a complementary one. It decides the caption here and is passed on to the package
// when saving.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    SetCaption(v_origem_processo == QLatin1String("S") ? QStringLiteral("Título a Receber Detalhe - Boleto Substituto")
                                                       : QStringLiteral("Título a Receber Detalhe - Boleto Complementar"));
    // The rest of the class uses both window pointers without testing them, so this check has to
    // come before the first use.
    if (!JanelaDetalheTituloReceber || !JanelaListaTitulosReceber)
        throw Exception(QStringLiteral("Abra o título pela janela de títulos a receber."));
    DataSet &d = JanelaDetalheTituloReceber->TituloDetalhe();
    // The save button goes first on the tool bar, the others follow it.
    B_Gravar->move(-1, B_Gravar->y());
    ToolBar1->Relayout();
    txtCliente->SetCaption(Campo(d, "CODIGO_CLIENTE").AsString() + QStringLiteral(" - ") +
                           Campo(d, "RAZAO_SOCIAL_CLIENTE").AsString());
    edtContaContabil->SetText(Campo(d, "CODIGO_EMPENHO").AsString());
    txtDescricaoContaContabil->SetCaption(Campo(d, "DESCRICAO_EMPENHO").AsString());
    edtEspecieCobranca->SetText(Campo(d, "ID_ESPECIE_COBRANCA").AsString());
    txtDescricaoEspecieCobranca->SetCaption(Campo(d, "DESCRICAO_ESPECIE_COBRANCA").AsString());
    // When the title has a correspondent bank, the bank, the account number and the account key
    // are all taken from the correspondent. The three must come from the same side, or the key
    // saved would belong to another bank than the one displayed.
    const bool correspondente = !Campo(d, "BANCO_CORRESPONDENTE").IsNull();
    edtBanco->SetText(Campo(d, correspondente ? "BANCO_CORRESPONDENTE" : "CODIGO_BANCO").AsString());
    edtContaCorrente->SetText(Campo(d, correspondente ? "NUMERO_CONTA_CORRES" : "NUMERO_CONTA").AsString());
    v_sequencial_conta_corrente =
        Campo(d, correspondente ? "SEQ_CONTA_CORRESPONDENTE" : "SEQUENCIAL_CONTA_CORRENTE").AsFloat();
    NewCodBanco = Numero(edtBanco->Text());
    txtDescricaoBanco->SetCaption(Campo(d, "NOME_BANCO").AsString());
    txtDescricaoContaCorrente->SetCaption(Campo(d, "NOME_CONTA_CORRENTE").AsString());
    cxRadioGroupValor->SetItemIndex(1);
    // Called directly so that the amount is filled in whether or not setting the index raises the
    // click event.
    cxRadioGroupValorClick(cxRadioGroupValor);

    // The time of day is dropped so that whole days are compared. The later of today and the
    // title's due date is proposed: a title due on 10/03 and opened on 15/03 gets 15/03, one due
    // on 20/03 keeps 20/03.
    const DateTime hoje = RetornaDataHoraServidor().date();
    const DateTime vencimento = Campo(d, "DATA_VENCIMENTO").AsDateTime();
    edtDataVencimento->SetText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), hoje > vencimento ? hoje : vencimento));

    v_numero_titulo = CalculaNumeroTituloComplementar(JanelaListaTitulosReceber->TituloAtual()
                                                          .FieldByName(QStringLiteral("chave"))
                                                          .AsFloat());
    // Only a proposal: saving sends the text of this editor, not v_numero_titulo.
    edtTitulo->SetText(v_numero_titulo);
    EstadoGerado(false);
}

// Printing through the service leaves its queries open, so they are closed together with the
// window.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Consult_Form5::FormClose(Sender, Action);
    fechaQueriesPlugBoleto();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::fechaQueriesPlugBoleto()
{
    PlugBoleto->Fecha();
}

// b_imprimeClick passes the result to RemessaPlugBoleto to choose between the service and the
// batch window for a boleto that already exists.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::TipoParametrizacao(double ATituloReceber)
{
    return TipoRemessaTitulo(ATituloReceber);
}

// Changes only the amount displayed. Saving sends the chosen option as a code and not this figure.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::cxRadioGroupValorClick(QObject *)
{
    DataSet &d = JanelaDetalheTituloReceber->TituloDetalhe();
    const Field &valor = Campo(d, cxRadioGroupValor->ItemIndex() == 1 ? "VALOR_ATUALIZADO" : "VALOR_ABERTO");
    txtValor->SetCaption(FormatFloat(QStringLiteral("###,###,##0.00"), valor.AsFloat()));
}

// Walks from the selected title to the first free instalment number. With separator "-", "1234/1"
// becomes "1234-1": INICIO is 6 and FIM -1, so PREFIXO keeps 6 - 2 = 4 characters, "1234", and
// PARCELA is 1. Instalment 2 is tried first; if a title already has that number, its own number is
// split in turn and the next instalment follows from it.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::CalculaNumeroTituloComplementar(double SequencialTitulo)
{
    DataSet &lista = JanelaListaTitulosReceber->TituloAtual();
    const double empresa = lista.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
    QString numero;
    double titulo = SequencialTitulo;
    // Each number found is a taken instalment: the next one is tried, a
    // thousand at most (a title's instalments never come near).
    for (int tentativa = 0; tentativa < 1000; ++tentativa) {
        Q_NumeroTitulo->Close();
        Q_NumeroTitulo->ParamByName(QStringLiteral("sequencial")).SetAsFloat(titulo);
        Q_NumeroTitulo->Open();
        // No row means the title key was not found. On the first pass the result is then an empty
        // number.
        if (Q_NumeroTitulo->IsEmpty())
            return numero;
        const int parcela = Campo(*Q_NumeroTitulo, "PARCELA").AsString().toInt() + 1;
        const QString prefixo = Campo(*Q_NumeroTitulo, "PREFIXO").AsString();
        // A number without a separator has no prefix: for "1234" INICIO is 1 and FIM -1, so
        // PREFIXO is empty and PARCELA is 1234. The incremented value, 1235, then stands in for
        // the prefix.
        numero = RetornaNumeroTituloFormatado(prefixo.trimmed().isEmpty() ? QString::number(parcela) : prefixo,
                                              QString(), QString(), parcela, empresa);
        // There is a suffix only when the number has a third separator. With separator "-",
        // "12-3-4-5" has FIM 6, so the text from character 8 on, "5", is kept and put back as
        // "/5".
        const QString sufixo = Campo(*Q_NumeroTitulo, "SUFIXO").AsString();
        if (!sufixo.isEmpty())
            numero += u'/' + sufixo;

        // Company, client and title kind stay those of the selected title during the whole walk;
        // only the number changes from one pass to the next.
        Q_LocalizaTitulo->Close();
        Q_LocalizaTitulo->ParamByName(QStringLiteral("NUMERO_TITULO")).SetAsString(numero);
        Q_LocalizaTitulo->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(empresa);
        Q_LocalizaTitulo->ParamByName(QStringLiteral("CODIGO_CLIENTE"))
            .SetAsFloat(lista.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsFloat());
        Q_LocalizaTitulo->ParamByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
            .SetAsFloat(lista.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).AsFloat());
        Q_LocalizaTitulo->Open();
        if (Q_LocalizaTitulo->IsEmpty())
            break;
        // The taken title becomes the base of the next pass, which is what moves the instalment
        // forward.
        titulo = Campo(*Q_LocalizaTitulo, "SEQUENCIAL_TITULO_RECEBER").AsFloat();
    }
    return numero;
}

// The caption doubles as the state of the window: B_GravarClick compares it with "&Gravar" to
// decide between saving and undoing. Changing the text here means changing that comparison and the
// initial caption in the constructor as well. Details and printing need a generated title, so they
// follow the same flag.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::EstadoGerado(bool gerado)
{
    B_Gravar->SetCaption(gerado ? QStringLiteral("&Desfazer") : QStringLiteral("&Gravar"));
    B_Gravar->SetEnabled(true);
    b_detalhe->SetEnabled(gerado);
    b_imprime->SetEnabled(gerado);
}

// Searches by the selected origin title, not by the generated one. Closing and opening again runs
// the statement anew, so the rows reflect what the database holds now; an empty result means the
// title has no conversion.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::AbreGerado()
{
    Q_TituloReceberGerado->Close();
    Q_TituloReceberGerado->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
        .SetAsFloat(JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("chave")).AsFloat());
    Q_TituloReceberGerado->Open();
}

// Does not return: after the warning it throws Abort, so callers need no return after it and
// nothing below the call runs. The focus is moved only to an editor that can take it, since the
// bank editor may have been locked by the collection kind.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::Recusa(const QString &Mensagem, QWidget *Foco)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Warning, mbOK);
    if (Foco && Foco->isEnabled() && Foco->isVisible())
        Foco->setFocus();
    throw Abort();
}

// Gives an empty text when the local company is not in use, which simply removes the %2 marker
// from SqlContas. The typed account, the look-up list and the check on saving all use this
// condition, so they accept the same accounts.
QString TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::CondicaoContas() const
{
    if (JanelaDetalheTituloReceber->nUtilizaEmpresaLocal != 1)
        return {};
    const double local =
        JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsFloat();
    return SqlEmpresaLocal.arg(Inteiro(local));
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::B_GravarClick(QObject *)
{
    // The origin title, in both branches: creating and undoing are both requested by the selected
    // title's key, never by the generated one's.
    const double titulo = JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("chave")).AsFloat();
    if (B_Gravar->Caption() == QLatin1String("&Gravar")) {
        // Bank and account are checked once more before the package runs, independently of the
        // exit handlers. An empty bank reads as 0 and is looked up as such.
        const double banco = Numero(edtBanco->Text());
        if (Um(QStringLiteral("SELECT codigo_banco FROM kavro_fin.banco WHERE codigo_banco = :BANCO"),
               [banco](Query &q) { q.ParamByName(QStringLiteral("BANCO")).SetAsFloat(banco); })
                .isNull())
            Recusa(QStringLiteral("Banco inválido! Verifique!"), edtBanco);
        const QString conta = edtContaCorrente->Text().trimmed();
        // The account has to exist under the bank typed, so an account left over from a previous
        // bank is refused here. The check goes by the number, while the package receives
        // v_sequencial_conta_corrente; both must describe the same account.
        if (Um(SqlContas.arg(Inteiro(banco), CondicaoContas()) + QStringLiteral("\n   AND cc.numero_conta IN (:CONTA)"),
               [&conta](Query &q) { q.ParamByName(QStringLiteral("CONTA")).SetAsString(conta); })
                .isNull())
            Recusa(QStringLiteral("Número da conta inválido ou não pertence ao Banco! Verifique!"), edtContaCorrente);

        ExecutaPacoteTituloReceber(
            QStringLiteral("SELECT kavro_fin.pkg_titulo_receber__gera_titulo_complementar(:p_sequencial_titulo_receber, "
                           ":p_numero_titulo, :p_conta_contabil, :p_especie_cobranca, :p_banco, :p_conta_corrente, "
                           ":p_data_vencimento, :p_origem_processo, :p_tipo_valor)"),
            [&](Query &q) {
                q.ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetAsFloat(titulo);
                q.ParamByName(QStringLiteral("p_numero_titulo")).SetAsString(edtTitulo->Text());
                q.ParamByName(QStringLiteral("p_conta_contabil")).SetAsString(edtContaContabil->Text().trimmed());
                q.ParamByName(QStringLiteral("p_especie_cobranca")).SetAsFloat(Numero(edtEspecieCobranca->Text()));
                q.ParamByName(QStringLiteral("p_banco")).SetAsFloat(banco);
                q.ParamByName(QStringLiteral("p_conta_corrente")).SetAsFloat(v_sequencial_conta_corrente);
                q.ParamByName(QStringLiteral("p_data_vencimento")).SetAsDate(DataVencimento());
                q.ParamByName(QStringLiteral("p_origem_processo")).SetAsString(v_origem_processo);
                // "VT" asks for the updated value and "VA" for the open one, matching radio items
                // 1 and 0.
                q.ParamByName(QStringLiteral("p_tipo_valor"))
                    .SetAsString(cxRadioGroupValor->ItemIndex() == 1 ? QStringLiteral("VT") : QStringLiteral("VA"));
            });
        // The new key is learnt by reading the conversion back. Success is announced, and the
        // button turned into undo, only when a generated title is really found; otherwise the
        // window stays ready to save.
        AbreGerado();
        if (!Q_TituloReceberGerado->IsEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Conversão realizada com sucesso! Gerado a Chave ") +
                                    Inteiro(TituloGerado()),
                                MsgDlgType::Information, mbOK);
            EstadoGerado(true);
        }
        return;
    }

    // From here on the button is in its undo state. Any answer other than Yes leaves before the
    // database is touched.
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente desfazer a Conversão do Título?"), MsgDlgType::Confirmation,
                            mbYes | mbNo) != ModalResult::Yes)
        return;
    // Reopened first, so that the boleto check looks at the title that exists now and not at a row
    // loaded earlier.
    AbreGerado();
    Q_VerificaBoleto->Close();
    Q_VerificaBoleto->ParamByName(QStringLiteral("TITULO")).SetAsFloat(TituloGerado());
    Q_VerificaBoleto->Open();
    // Once a boleto exists the title can no longer be removed, because the document issued would
    // refer to a title that is gone.
    if (!Q_VerificaBoleto->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Operação não permitida o boleto já foi impresso!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    ExecutaPacoteTituloReceber(QStringLiteral("SELECT kavro_fin.pkg_titulo_receber__exclui_titulo_complementar(:p_sequencial_titulo_receber)"),
                    [titulo](Query &q) { q.ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetAsFloat(titulo); });
    // The undo is confirmed by the query, not by the call having returned: the window goes back to
    // its save state only when no generated title is left.
    AbreGerado();
    if (Q_TituloReceberGerado->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Conversão desfeita com sucesso!"), MsgDlgType::Information, mbOK);
        EstadoGerado(false);
    }
}

// Takes one of three ways. A title with a stored boleto is reprinted by the batch window or, when
// its remittance type belongs to the service, registered and printed through PlugBoleto. A title
// without one goes to the detail window for its first issue.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_imprimeClick(QObject *)
{
    const double empresa = JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
    const bool semAbatimento = JanelaDetalheTituloReceber->DescontoAbatimentoBoleto(empresa).toInt() == 1;
    AbreGerado();
    const double gerado = TituloGerado();
    Q_VerificaBoleto->Close();
    Q_VerificaBoleto->ParamByName(QStringLiteral("TITULO")).SetAsFloat(gerado);
    Q_VerificaBoleto->Open();

    if (!Q_VerificaBoleto->IsEmpty()) {
        if (!RemessaPlugBoleto(TipoParametrizacao(gerado))) {
            auto *lote = Form::CreateForm<TF_eDocImpressaoBoleto>(this);
            // Frees the batch window on leaving the block, also when printing throws.
            struct Libera {
                TF_eDocImpressaoBoleto *w;
                ~Libera() { w->Free(); }
            } libera{lote};
            lote->Empresa = JanelaListaTitulosReceber->EmpresaPrincipal().toDouble();
            lote->ImprimeBoletoGerado(gerado, true);
            return;
        }
        TConsultasPlugBoleto &pb = *PlugBoleto;
        // Reabre and Registra take no arguments and can work only from these fields, so title,
        // value option and base date have to be set before them.
        pb.Titulo = gerado;
        pb.OpcaoValor = 0;
        pb.DataBase = DateTime::today();
        pb.Reabre();
        pb.Registra();
        // Closed and opened again after registering, so that the rows handed to the printing
        // routine are read after the registration and not before it.
        pb.Q_SolicitaPlugBoleto->Close();
        pb.Q_SolicitaPlugBoleto->Open();
        ImprimirBoletosPlugBoleto(*pb.Q_SolicitaPlugBoleto, QStringLiteral("Print"), nullptr, QString());
        return;
    }

    F_Titulo_Receber_Novo_Detalhe_Boleto = Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
    // Declared right after the window is created, so that the early return below and an exception
    // release it as well.
    struct Libera {
        ~Libera()
        {
            if (F_Titulo_Receber_Novo_Detalhe_Boleto)
                F_Titulo_Receber_Novo_Detalhe_Boleto->Free();
        }
    } libera;
    // The correspondent account takes precedence when there is one. NUMERO_CONTA in the query
    // follows the same rule, so the number and the key checked below belong to the same account.
    const Field &correspondente = Campo(*Q_TituloReceberGerado, "SEQ_CONTA_CORRESPONDENTE");
    const double conta = correspondente.IsNull() ? Campo(*Q_TituloReceberGerado, "SEQUENCIAL_CONTA_CORRENTE").AsFloat()
                                                 : correspondente.AsFloat();
    if (!VerificaHomologacaoBoleto(Campo(*Q_TituloReceberGerado, "NUMERO_CONTA").AsString(), true, conta,
                                   Campo(*Q_TituloReceberGerado, "ID_ESPECIE_COBRANCA").AsFloat()))
        return;
    // The title is set and the value options are adjusted before the modal call, which does not
    // return until the window closes. With semAbatimento true the base date is cleared and the
    // value option locked.
    F_Titulo_Receber_Novo_Detalhe_Boleto->setSequencialTitulo(gerado);
    F_Titulo_Receber_Novo_Detalhe_Boleto->habilitaOpcaoValorDocumento(semAbatimento);
    F_Titulo_Receber_Novo_Detalhe_Boleto->ShowModal();
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::b_detalheClick(QObject *)
{
    // The view opens no query of its own and refuses to show when this one is closed, so it is
    // loaded afresh here.
    AbreGerado();
    F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza = Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza>(this);
    // Also covers an exception from the view's FormShow. The pointer is cleared after freeing, so
    // nothing can reach the destroyed window through it.
    struct Libera {
        ~Libera()
        {
            F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza->Free();
            F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza = nullptr;
        }
    } libera;
    F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza->ShowModal();
}

// --- Look-ups and editor exits ---------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaContabilClick(QObject *)
{
    // Offers only codes that are active and enabled for financial use, the same two flags
    // edtContaContabilExit demands when the chart of accounts is not unified.
    QString sql = QStringLiteral(
        "SELECT e.descricao AS \"Descrição\", e.codigo_empenho AS \"Código\"\n"
        "  FROM kavro_ger.empenho e\n"
        "  JOIN kavro_ger.grupo_empenho g ON g.codigo_grupo_empenho = e.codigo_grupo_empenho\n"
        " WHERE g.tipo IN ('R', 'I') AND e.ativo = 1 AND e.tipo_empenho_financeiro = 1");
    // With a unified chart the code must also exist as an account without children in the title's
    // company or one of its branches. The single arg call fills both %1 markers. This part belongs
    // to the WHERE, so the ORDER BY can be added only afterwards.
    if (JanelaDetalheTituloReceber->plano_contas_unificado == 1) {
        const double empresa =
            JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
        sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM kavro_fis.conta_contabil cc WHERE cc.conta = e.codigo_empenho"
                              " AND (cc.codigo_empresa = %1 OR cc.codigo_empresa IN (SELECT f.codigo_empresa_filial"
                              " FROM kavro_fis.filial f WHERE f.codigo_empresa = %1))"
                              " AND kavro_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0)")
                   .arg(Inteiro(empresa));
    }
    sql += QStringLiteral("\n ORDER BY 2");
    // The first number is the position, counted from 1, of the column returned: 2 here for the
    // code, 1 in the collection kind search, where the code comes first. A null result means
    // nothing was chosen, and the editor stays as it was.
    const Variant codigo = TF_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    edtContaContabil->SetText(codigo.toString());
    edtContaContabilExit(edtContaContabil);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnEspecieCobrancaClick(QObject *)
{
    const Variant codigo = TF_PesquisaGlobal5->Open(
        QStringLiteral("SELECT id_especie_cobranca AS \"Código\", descricao AS \"Descrição\" FROM kavro_fin.especie_cobranca"),
        1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    edtEspecieCobranca->SetText(codigo.toString());
    edtEspecieCobrancaExit(edtEspecieCobranca);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnBancoClick(QObject *)
{
    const Variant codigo = TF_PesquisaGlobal5->Open(
        QStringLiteral("SELECT nome AS \"Nome\", codigo_banco AS \"Código\" FROM kavro_fin.banco"), 2, 1, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    // The old bank must be recorded before the text is replaced. Going from bank 10 to 20 then
    // gives old 10 and new 20, and the default account can be loaded; choosing 10 again counts as
    // no change and keeps the account.
    edtBancoEnter(edtBanco);
    edtBanco->SetText(codigo.toString());
    edtBancoExit(edtBanco);
}

// Lists the accounts of the bank currently in the editor, under the same company condition as the
// other account checks. colunaRetorno counts from 1 in SqlContas, where 5 is the account key.
Variant TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::pesquisaContaCorrente(int colunaRetorno)
{
    return TF_PesquisaGlobal5->Open(SqlContas.arg(Inteiro(Numero(edtBanco->Text())), CondicaoContas()), colunaRetorno, 2, 1,
                                    pgWordSearch);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::btnContaCorrenteClick(QObject *)
{
    // Asks for the key because an account number may occur more than once within a bank. Number
    // and name are then read by that key, without going through edtContaCorrenteExit, which would
    // search by number and could ask again.
    const Variant conta = pesquisaContaCorrente(5);
    if (conta.isNull())
        return;
    v_sequencial_conta_corrente = conta.toDouble();
    edtContaCorrente->SetText(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CONTA_CORRENTE"), QStringLiteral("NUMERO_CONTA"),
                                                QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), QString(), conta)
                                  .toString());
    txtDescricaoContaCorrente->SetCaption(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CONTA_CORRENTE"),
                                                            QStringLiteral("NOME"),
                                                            QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), QString(), conta)
                                              .toString());
}

// Looks the code up once, with both its own flags and those of the matching account, then applies
// the rules of the chart in use. An empty code is accepted and skips the checks; a refused one
// ends in Abort through Recusa.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaContabilExit(QObject *)
{
    const QString codigo = edtContaContabil->Text().trimmed();
    if (codigo.isEmpty())
        return;
    Query q(BaseDados);
    // The LEFT JOIN keeps the row when no matching account exists; the account columns are then
    // null. The conditions on the account stand in the ON part for that reason: in the WHERE they
    // would drop the row and lose the description.
    q.SQL->SetText(QStringLiteral(
        "SELECT e.descricao AS DESCRICAO, e.ativo AS ATIVO, e.tipo_empenho_financeiro AS FINANCEIRO,\n"
        "       cc.ativo AS CONTA_ATIVA, cc.financeiro AS CONTA_FINANCEIRA\n"
        "  FROM kavro_ger.empenho e\n"
        "  LEFT JOIN kavro_fis.conta_contabil cc ON cc.conta = e.codigo_empenho\n"
        "       AND (cc.codigo_empresa = :EMPRESA OR cc.codigo_empresa IN (SELECT f.codigo_empresa_filial\n"
        "            FROM kavro_fis.filial f WHERE f.codigo_empresa = :EMPRESA))\n"
        "       AND kavro_fis.pkg_conta_contabil__possui_filhos(cc.codigo_conta_contabil) = 0\n"
        " WHERE e.codigo_empenho = :CODIGO"));
    q.ParamByName(QStringLiteral("EMPRESA"))
        .SetAsFloat(JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat());
    q.ParamByName(QStringLiteral("CODIGO")).SetAsString(codigo);
    q.Open();
    txtDescricaoContaContabil->SetCaption(q.IsEmpty() ? QString() : Campo(q, "DESCRICAO").AsString());
    const bool unificado = JanelaDetalheTituloReceber->plano_contas_unificado == 1;
    if (unificado)
        JanelaDetalheTituloReceber->verifica_conta_contabil(codigo);
    if (unificado) {
        // Testing for "not 1" also refuses a code without a matching account, not just a
        // deactivated one.
        if (q.IsEmpty() || Campo(q, "CONTA_ATIVA").AsInteger() != 1)
            Recusa(QStringLiteral("Conta Contábil Desativada!!"), edtContaContabil);
        if (Campo(q, "CONTA_FINANCEIRA").AsInteger() != 1)
            Recusa(QStringLiteral("Conta Contábil não ativada para Financeiro!!"), edtContaContabil);
    } else {
        if (q.IsEmpty() || Campo(q, "ATIVO").AsInteger() != 1)
            Recusa(QStringLiteral("Empenho Desativado!!"), edtContaContabil);
        if (Campo(q, "FINANCEIRO").AsInteger() != 1)
            Recusa(QStringLiteral("Empenho não ativado para Financeiro!!"), edtContaContabil);
    }
}

// Clears number, name and key together. A key left behind would still be sent on saving although
// the editor is empty.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::LimpaContaCorrente()
{
    edtContaCorrente->SetText(QString());
    txtDescricaoContaCorrente->SetCaption(QString());
    v_sequencial_conta_corrente = 0;
}

// Besides the description, the collection kind controls the bank: some kinds impose their own bank
// and lock the editor.
void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtEspecieCobrancaExit(QObject *)
{
    const QString codigo = edtEspecieCobranca->Text().trimmed();
    if (codigo.isEmpty()) {
        txtDescricaoEspecieCobranca->SetCaption(QStringLiteral("< Todos >"));
        return;
    }
    Query q(BaseDados);
    q.SQL->SetText(QStringLiteral("SELECT descricao AS DESCRICAO, tipo AS TIPO, codigo_banco AS CODIGO_BANCO\n"
                                  "  FROM kavro_fin.especie_cobranca WHERE id_especie_cobranca = :ESPECIE"));
    q.ParamByName(QStringLiteral("ESPECIE")).SetAsFloat(Numero(codigo));
    q.Open();
    txtDescricaoEspecieCobranca->SetCaption(q.IsEmpty() ? QString() : Campo(q, "DESCRICAO").AsString());
    // Has to come before the bank is filled in: edtBancoExit may load that bank's default account,
    // and clearing afterwards would wipe it.
    LimpaContaCorrente();
    const bool semCorrespondente =
        JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("banco_correspondente")).IsNull();
    // The bank is imposed only for a kind of type "CO", and only when the selected title has no
    // correspondent bank.
    const bool trava = !q.IsEmpty() && Campo(q, "TIPO").AsString() == QLatin1String("CO") && semCorrespondente;
    if (trava) {
        // Enter, text, exit: the same order as a user editing the field, so the change of bank is
        // recognised and the name is looked up.
        edtBancoEnter(edtBanco);
        edtBanco->SetText(Campo(q, "CODIGO_BANCO").AsString());
        edtBancoExit(edtBanco);
    }
    // Runs for either outcome, so that moving to a kind that imposes no bank unlocks what an
    // earlier one had locked.
    Abre(edtBanco, !trava);
    btnBanco->SetEnabled(!trava);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoEnter(QObject *)
{
    OldCodBanco = Numero(edtBanco->Text());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtBancoExit(QObject *)
{
    const double codigo = Numero(edtBanco->Text());
    // An empty or zero bank ends in a silent Abort, which also stops the callers: btnBancoClick
    // and edtEspecieCobrancaExit do not continue after it.
    if (codigo == 0) {
        NewCodBanco = 0;
        txtDescricaoBanco->SetCaption(QString());
        throw Abort();
    }
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                           QStringLiteral("CODIGO_BANCO"), QString(), Variant(codigo));
    if (nome.isNull())
        Recusa(QStringLiteral("Banco inválido! Verifique!"), edtBanco);
    txtDescricaoBanco->SetCaption(nome.toString());
    NewCodBanco = codigo;
    // The default account is loaded only when the configuration asks for it and the bank really
    // changed. Without the second test, just leaving the field would overwrite an account chosen
    // by hand.
    if (RetornaConfiguracao(QStringLiteral("conta_corrente_titulo_receber")).toInt() != 1 || NewCodBanco == OldCodBanco)
        return;
    // The bank's default account fills the account.
    QString sql = QStringLiteral("SELECT cc.sequencial_conta_corrente, cc.numero_conta, cc.nome\n"
                                 "  FROM kavro_fin.banco b\n"
                                 "  JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = b.sequencial_conta_corrente\n"
                                 " WHERE b.codigo_banco = :BANCO");
    // The condition can be appended directly because the statement ends in its WHERE and names
    // conta_corrente as cc.
    if (JanelaDetalheTituloReceber->nUtilizaEmpresaLocal == 1)
        sql += SqlEmpresaLocal.arg(Inteiro(
            JanelaListaTitulosReceber->TituloAtual().FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat()));
    Query q(BaseDados);
    q.SQL->SetText(sql);
    q.ParamByName(QStringLiteral("BANCO")).SetAsFloat(codigo);
    q.Open();
    // The bank has no default account that fits. The account is cleared so that one from the
    // previous bank does not stay behind.
    if (q.IsEmpty()) {
        LimpaContaCorrente();
        return;
    }
    // Read by position, so these indexes follow the order of the SELECT above: key, number, name.
    v_sequencial_conta_corrente = q.Fields(0).AsFloat();
    edtContaCorrente->SetText(q.Fields(1).AsString());
    txtDescricaoContaCorrente->SetCaption(q.Fields(2).AsString());
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar::edtContaCorrenteExit(QObject *)
{
    const QString numero = edtContaCorrente->Text().trimmed();
    // Text that reads as 0 counts as no account, so the key is cleared without a search. The key
    // must not keep the value of the account shown before.
    if (Numero(numero) == 0) {
        v_sequencial_conta_corrente = 0;
        txtDescricaoContaCorrente->SetCaption(QString());
        return;
    }
    try {
        Query q(BaseDados);
        q.SQL->SetText(SqlContas.arg(Inteiro(Numero(edtBanco->Text())), CondicaoContas()) +
                       QStringLiteral("\n   AND cc.numero_conta = :CONTA"));
        q.ParamByName(QStringLiteral("CONTA")).SetAsString(numero);
        q.Open();
        // With a single match its key and name are taken. With none the key becomes 0 without a
        // message here, and it is the check on saving that refuses the number.
        if (q.RecordCount() < 2) {
            v_sequencial_conta_corrente = q.IsEmpty() ? 0 : Campo(q, "ID").AsFloat();
            txtDescricaoContaCorrente->SetCaption(q.IsEmpty() ? QString() : Campo(q, "Nome").AsString());
            return;
        }
        Dialogs::MessageDlg(QStringLiteral("Existem várias contas correntes com o número informado..") +
                                QStringLiteral("\r\n") +
                                QStringLiteral(" Informe a conta corrente desejada na pesquisa a seguir!"),
                            MsgDlgType::Warning, mbOK);
        // The number alone does not identify the account, so the user picks one and its key comes
        // back. The list shows the bank's accounts in general, not just those with the typed
        // number. Giving up the choice clears the account.
        const Variant conta = pesquisaContaCorrente(5);
        if (conta.isNull()) {
            LimpaContaCorrente();
            return;
        }
        v_sequencial_conta_corrente = conta.toDouble();
        txtDescricaoContaCorrente->SetCaption(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CONTA_CORRENTE"),
                                                                QStringLiteral("NOME"),
                                                                QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), QString(),
                                                                conta)
                                                  .toString());
    } catch (const Abort &) {
        // Has to stand before the general clause, which would swallow the Abort and let the
        // interrupted action go on.
        throw;
    } catch (const std::exception &) {
        // Any other failure of the search is treated as no account, so the key cannot keep an old
        // value.
        LimpaContaCorrente();
    }
}

// --- The generated title's view --------------------------------------------------------

namespace {

// Pairs a caption with a column of SqlTituloReceberGerado. The order of the table is the order on
// screen and the index into Valores; a new line in the view needs an entry here and its column in
// the query.
struct Rotulo {
    const char *Titulo;
    const char *Coluna;
};
constexpr Rotulo Rotulos[] = {
    {"Chave", "SEQUENCIAL_TITULO_RECEBER"},   {"Local", "RAZAO_SOCIAL_EMPRESA_ORIGEM"},
    {"Empresa", "RAZAO_SOCIAL_EMPRESA"},      {"Espécie", "DESCRICAO_ESPECIE_TITULO"},
    {"Número", "NUMERO_TITULO"},              {"Cliente", "RAZAO_SOCIAL_CLIENTE"},
    {"Emitente", "EMITENTE"},                 {"Agente", "RAZAO_SOCIAL_REPRESENTANTE"},
    {"Empenho", "DESCRICAO_EMPENHO"},         {"Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA"},
    {"Banco", "NOME_BANCO"},                  {"Objeto Custo", "DESCRICAO_OBJETO_CUSTO"},
    {"Conta Corrente", "NOME_CONTA_CORRENTE"}, {"Emissão", "DATA_EMISSAO"},
    {"Vencimento Original", "DATA_VENCIMENTO_ORIGINAL"}, {"Vencimento", "DATA_VENCIMENTO"},
    {"Moeda", "DESCRICAO_INDICE"},            {"Valor", "VALOR"},
    {"Multa", "MULTA"},                       {"Mora Diária", "MORA_DIARIA"},
    {"Desconto", "DESCONTO"},                 {"Abatimento", "ABATIMENTO"},
    {"Valor Atualizado", "VALOR_ATUALIZADO"}, {"Nº Título Banco", "NUMERO_TITULO_BANCO"},
    {"Observação", "DESC_OBSERVACAO"},
};

} // namespace

// Creates one empty label for each table entry and stores them in table order. FormShow depends on
// that order to match labels with columns.
TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza(QWidget *Owner)
    : TF_Consult_Form5(Owner)
{
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza"));
    SetCaption(QStringLiteral("Detalhes Título Receber"));
    B_Localiza->SetVisible(false);
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);
    for (const Rotulo &r : Rotulos) {
        auto *valor = new Label(Client(), QStringLiteral("lbl_") + QString::fromLatin1(r.Coluna), QString());
        // The captions contain accented letters and are read as UTF-8; the column names are plain
        // ASCII, so Latin-1 does for them.
        Client()->AddRow(QString::fromUtf8(r.Titulo), valor);
        Valores << valor;
    }
    resize(560, 640);
}

void TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza::FormShow(QObject *Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // It shows the boleto the complementary window has just generated.
    if (!F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar
        || !F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar->Q_TituloReceberGerado->Active())
        throw Exception(QStringLiteral("Abra o boleto gerado pela janela do boleto complementar do título."));
    // Used in place, without copying or opening anything: the view shows the current row of the
    // complementary window's query, which has to stay open meanwhile.
    DataSet &q = *F_Titulo_Receber_Novo_Detalhe_Boleto_Complementar->Q_TituloReceberGerado;
    int i = 0;
    for (const Rotulo &r : Rotulos) {
        const Field &f = Campo(q, r.Coluna);
        QString texto = f.AsString();
        // The display format is tested first and marks the amounts, which get theirs when the
        // query opens: a daily interest of 0.05 reads 0.0500. Dates without a format become
        // dd/mm/yyyy, and null or other fields keep their plain text.
        if (!f.IsNull() && !f.DisplayFormat().isEmpty())
            texto = FormatFloat(f.DisplayFormat(), f.AsFloat());
        else if (!f.IsNull() && f.DataType() == FieldType::Date)
            texto = FormatDateTime(QStringLiteral("dd/mm/yyyy"), f.AsDateTime());
        // The index advances once per table entry, just as the constructor added one label per
        // entry.
        Valores[i++]->SetCaption(texto);
    }
}
