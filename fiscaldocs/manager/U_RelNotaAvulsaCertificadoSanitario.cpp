/*
 * Runs one print of a transit guide or sanitary certificate from the clerk's entries. FormShow
 * loads the company's defaults into the fields; a click on either button takes the chosen document
 * kind, opens Q_Relatorio for the invoice, lets PreparaImpressao copy fields and columns into the
 * shared ImpressaoInspecao, and passes that object on to ExecutaImpressaoInspecao with a layout
 * name from the configuration. The invoice members must be set before the window shows, since
 * FormShow and the queries read them. Printer and ImpressaoInspecao serve one print after another,
 * so each print overwrites the values it uses.
 */
#include "fiscaldocs/manager/U_RelNotaAvulsaCertificadoSanitario.h"

#include "fiscaldocs/manager/CertificadoSanitarioSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/DestinoMatricial.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPreview.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QIntValidator>

TF_Rel_Nota_Avulsa_Certificado_Inspecao *F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;

namespace {

// The value of imprime_guia_transito that makes B_VisualizaClick load the KUVEST query in place of
// the common one. The comparison is exact, on the trimmed setting.
const QString GuiaKerlo = QStringLiteral("ex_impressao_guia_transito_kerlo");

// Reads a configuration column as trimmed text. A null becomes an empty string, so callers compare
// or pass on the result without a null test of their own.
QString Configuracao(const char *coluna)
{
    const Variant v = RetornaConfiguracao(QString::fromLatin1(coluna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A numeric box whose validator, owned by the box itself, limits typing to 0 through maximo. The
// box can still be left empty, which PreparaImpressao has to allow for.
Edit *Numero(QWidget *pai, const char *nome, int maximo)
{
    auto *e = new Edit(pai, QString::fromLatin1(nome));
    e->setValidator(new QIntValidator(0, maximo, e));
    e->setMaximumWidth(80);
    return e;
}

Edit *Maiusculas(QWidget *pai, const char *nome)
{
    auto *e = new Edit(pai, QString::fromLatin1(nome));
    e->SetCharCase(EditCharCase::UpperCase);
    return e;
}

// Builds a query with its text but does not open it: the parameters are still missing here and are
// set by FormShow or B_VisualizaClick just before opening.
Query *Consulta(QObject *dono, const char *nome, const QString &sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(sql);
    return q;
}

} // namespace

TF_Rel_Nota_Avulsa_Certificado_Inspecao::TF_Rel_Nota_Avulsa_Certificado_Inspecao(QWidget *Owner)
    : TF_Print_Form(Owner)
{
    setObjectName(QStringLiteral("F_Rel_Nota_Avulsa_Certificado_Inspecao"));
    SetCaption(QStringLiteral("Parâmetros de Impressão do Certificado / Guia"));
    Panel *c = Client();
    const auto linha = [c](const QString &rotulo, const QList<QWidget *> &itens) {
        c->AddRow(rotulo, Construtores::Linha(c, itens));
    };

    LblNota = new Label(c, QStringLiteral("LblNota"), QString());
    c->AddRow(QStringLiteral("Nota"), LblNota);
    rgTipoDocumento = new RadioGroup(c, QStringLiteral("rgTipoDocumento"), QStringLiteral("Tipo Documento"),
                                     {QStringLiteral("Guia Trânsito"), QStringLiteral("Certificado Sanitário")});
    c->AddRow(rgTipoDocumento);
    edSerie = Numero(c, "edSerie", 999999);
    c->AddRow(QStringLiteral("Série"), edSerie);
    edGrau1 = Numero(c, "edGrau1", 999999);
    edGrau2 = Maiusculas(c, "edGrau2");
    linha(QStringLiteral("Graus"), {edGrau1, edGrau2});
    edVias = Numero(c, "edVias", 99);
    c->AddRow(QStringLiteral("Vias"), edVias);
    AdrockDateTimeEdit3 = new Edit(c, QStringLiteral("AdrockDateTimeEdit3"));
    // The colon is part of the text the mask leaves behind, so an untouched field does not read as
    // empty. PreparaImpressao tests for that lone colon.
    AdrockDateTimeEdit3->SetEditMask(QStringLiteral("!99:99;1;_"));
    AdrockDateTimeEdit3->setMaximumWidth(80);
    c->AddRow(QStringLiteral("Hora Lacre"), AdrockDateTimeEdit3);
    edNumeroLacre = new Edit(c, QStringLiteral("edNumeroLacre"));
    c->AddRow(QStringLiteral("Número Lacre"), edNumeroLacre);
    edMeioTransporte = Maiusculas(c, "edMeioTransporte");
    c->AddRow(QStringLiteral("Meio Transporte"), edMeioTransporte);
    edPlaca = Maiusculas(c, "edPlaca");
    c->AddRow(QStringLiteral("Placa"), edPlaca);
    Memo1 = new Memo(c, QStringLiteral("Memo1"));
    c->AddRow(QStringLiteral("Observações"), Memo1);
    LblSIF = new Label(c, QStringLiteral("LblSIF"), QStringLiteral("SIF"));
    EdtSif = new Edit(c, QStringLiteral("EdtSif"));
    c->AddRow(Construtores::Linha(c, {LblSIF, EdtSif}));
    edtEstabelecimentoOrigem = Maiusculas(c, "edtEstabelecimentoOrigem");
    c->AddRow(QStringLiteral("Estabelecimento de Origem"), edtEstabelecimentoOrigem);

    Q_Relatorio = Consulta(this, "Q_Relatorio", CertificadoSanitarioSQL::Relatorio());
    Q_Parametro_Impressao = Consulta(this, "Q_Parametro_Impressao",
                                     QString::fromUtf8(CertificadoSanitarioSQL::ParametroImpressao));
    Q_Verifica_Imprime_Dados = Consulta(this, "Q_Verifica_Imprime_Dados",
                                        QString::fromUtf8(CertificadoSanitarioSQL::VerificaImprimeDados));

    // The printer gets no owner and is deleted in the destructor. ImpressaoInspecao is built on a
    // reference to it, so the printer has to come first here and go last there.
    RDprint1 = new EscpMatrixPrinter(DestinoMatricialConfigurado());
    RDprint1->setPageSetup(GeometriaInicialInspecao());
    impressao_ = std::make_unique<ImpressaoInspecao>(*RDprint1);

    B_Visualiza->OnClick = [this](QObject *s) { B_VisualizaClick(s); };
    B_Imprime->OnClick = [this](QObject *s) { B_VisualizaClick(s); };
    resize(520, 560);
}

TF_Rel_Nota_Avulsa_Certificado_Inspecao::~TF_Rel_Nota_Avulsa_Certificado_Inspecao()
{
    // Released by hand before the printer, because it was built on *RDprint1; left to the member's
    // own destruction it would outlive the printer it refers to.
    impressao_.reset();
    delete RDprint1;
    if (F_Rel_Nota_Avulsa_Certificado_Inspecao == this)
        F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;
}

void TF_Rel_Nota_Avulsa_Certificado_Inspecao::FormShow(QObject *Sender)
{
    TF_Print_Form::FormShow(Sender);
    LblNota->SetCaption(QString::number(numero_documento));
    // Closed before the parameter is set, so showing the window again for another company reads
    // that company's rows rather than the former ones.
    for (Query *q : {Q_Verifica_Imprime_Dados, Q_Parametro_Impressao}) {
        q->Close();
        q->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(codigo_empresa);
        q->Open();
    }
    impressao_->ImprimeDadosEmpresa =
        !Q_Verifica_Imprime_Dados->IsEmpty()
        && Q_Verifica_Imprime_Dados->FieldByName(QStringLiteral("imprime_dados_certificado")).AsInteger() == 1;

    // A company without sales parameters gets the same defaults as null ones.
    const bool temParametros = !Q_Parametro_Impressao->IsEmpty();
    const auto parametro = [&](const char *campo, int padrao) {
        return temParametros ? Q_Parametro_Impressao->FieldByName(QString::fromLatin1(campo)).AsInteger() : padrao;
    };
    // No kind is preselected: the clerk has to choose one, and B_VisualizaClick refuses to go on
    // while the index is negative.
    rgTipoDocumento->SetItemIndex(-1);
    edSerie->SetText(QString::number(parametro("serie", 1)));
    edGrau1->SetText(QString::number(parametro("graus", 0)));
    edGrau2->SetText(QStringLiteral("GRAUS"));
    edVias->SetText(QString::number(parametro("vias", 3)));

    const bool informaSif = parametro("informar_numero_sif", 0) == 1;
    LblSIF->setVisible(informaSif);
    EdtSif->setVisible(informaSif);
    // Without the parameter the hidden field is emptied as well, since PreparaImpressao copies its
    // text whether or not it shows.
    EdtSif->SetText(informaSif ? ValorSQL(CertificadoSanitarioSQL::SifEmpresa, {{"codigo_empresa", codigo_empresa}}).toString()
                               : QString());
}

// Handed to the layout run as a callback, so the edible flag is queried when the run asks for it.
// An invoice without products ends the print: the clerk gets the message and Abort leaves the
// click.
int TF_Rel_Nota_Avulsa_Certificado_Inspecao::VerificaProdutoComestivelNaoComestivel()
{
    const auto q = AbreSQL(CertificadoSanitarioSQL::ProdutoComestivel, {{"nota_saida", sequencial_nota}});
    if (q->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não há produtos para imprimir!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    return q->FieldByName(QStringLiteral("comestivel")).AsInteger();
}

// Needs Q_Relatorio open and standing on its first row, which B_VisualizaClick has checked. The
// query itself is handed over too, so this method must leave the row where it is.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::PreparaImpressao()
{
    ImpressaoInspecao &p = *impressao_;
    p.Serie = edSerie->Text().trimmed();
    p.Grau1 = edGrau1->Text().trimmed();
    p.Grau2 = edGrau2->Text().trimmed();
    // An empty box gives 0 copies, as toInt returns 0 for text that is no number.
    p.Vias = edVias->Text().trimmed().toInt();
    const QString hora = AdrockDateTimeEdit3->Text();
    // A masked field nobody filled trims to ":" and becomes an empty time, while "14:30" goes
    // through as it stands.
    p.HoraLacre = hora.trimmed() == QStringLiteral(":") ? QString() : hora.trimmed();
    p.NumeroLacre = edNumeroLacre->Text().trimmed();
    p.MeioTransporte = edMeioTransporte->Text().trimmed();
    p.Placa = edPlaca->Text().trimmed();
    p.Observacoes = Memo1->Text();
    p.Sif = EdtSif->Text().trimmed();
    p.EstabelecimentoOrigem = edtEstabelecimentoOrigem->Text().trimmed();

    p.Relatorio = Q_Relatorio;
    const auto coluna = [this](const char *nome) { return Q_Relatorio->FieldByName(QString::fromLatin1(nome)).AsString(); };
    p.Notas = coluna("notas");
    p.Destino = coluna("destino");
    p.PontoEmbarque = coluna("ponto_embarque");
    p.Remetente = coluna("remetente");
    p.Embarcador = coluna("embarcador");
    p.Consignatario_Ini = coluna("consignatario_ini");
    p.Destino_Ini = coluna("destino_ini");
    p.CidadeEmpresa = cidade_empresa;
    p.NomeEmpresa = nome_empresa;
    p.LinhaInspecaoFederal = Configuracao("linha_inspecao_federal");
    p.InspecaoCliente = Configuracao("numero_inspecao_cliente");
    // The KUVEST query has no issue date: the date line then reads today's.
    const Field *emissao = Q_Relatorio->FindField(QStringLiteral("data_emissao"));
    p.DataEmissao = emissao && !emissao->IsNull() ? emissao->AsDateTime() : DateTime::today();
    p.MetodoC = Configuracao("calculo_faturamento") == QStringLiteral("METODO_C");
    p.Hoje = DateTime::today();
    // The totals the routine adds up belong to this print.
    p.Total_Quantidade = p.Total_Peso = p.Total_Formulario_Qtde = p.Total_Formulario_Peso = 0;
}

// Serves both buttons; Sender tells them apart further down. The kind is checked before the
// database is touched, and a missing choice simply returns, while an empty query throws Abort.
void TF_Rel_Nota_Avulsa_Certificado_Inspecao::B_VisualizaClick(QObject *Sender)
{
    const int tipo = rgTipoDocumento->ItemIndex();
    if (tipo < 0) {
        Dialogs::MessageDlg(QStringLiteral("Informe o tipo de Documento para imprimir!"), MsgDlgType::Information, mbOK);
        return;
    }
    // Read for both kinds: this setting picks the query text even when a certificate is printed,
    // but names the layout just for the guide. The certificate takes its layout from
    // imprime_certificado_inspecao.
    const QString guia = Configuracao("imprime_guia_transito");
    Q_Relatorio->Close();
    Q_Relatorio->SQL.SetText(guia == GuiaKerlo ? CertificadoSanitarioSQL::RelatorioKuvest()
                                               : CertificadoSanitarioSQL::Relatorio());
    Q_Relatorio->ParamByName(QStringLiteral("nota_saida")).SetAsInteger(sequencial_nota);
    Q_Relatorio->Open();
    if (Q_Relatorio->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não há produtos para imprimir!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    PreparaImpressao();

    const auto documento = tipo == 0 ? DocumentoInspecao::GuiaTransito : DocumentoInspecao::CertificadoSanitario;
    const QString layout = tipo == 0 ? guia : Configuracao("imprime_certificado_inspecao");
    // Stays empty for "Imprime", and that emptiness is what tells the run that no preview was
    // asked for. For "Visualiza" it shows the printer's document under the title of the chosen
    // kind.
    std::function<void()> visualiza;
    if (Sender == B_Visualiza)
        visualiza = [this, documento] {
            VisualizaDocumentoMatricial(*RDprint1->document(), documento == DocumentoInspecao::GuiaTransito
                                                                   ? QStringLiteral("Guia Trânsito")
                                                                   : QStringLiteral("Certificado Sanitário"));
        };
    ExecutaImpressaoInspecao(documento, layout, *impressao_, [this] { return VerificaProdutoComestivelNaoComestivel(); },
                             visualiza);
}
