// The boleto e-mail: the notification of a title with its boleto attached,
// queued through the notification records (the libraries send no mail).
#include "boleto/emissao/U_EdocImpressaoBoleto.h"

#include "boleto/emissao/CamposEmissao.h"
#include "foundation/forms/U_Notify.h"
#include "foundation/reports/U_Notificacoes.h"
#include "platform/db/Query.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace {

// A missing sender or recipient is written to the fiscal document manager's
// log once per window.
bool avisoRegistrado = false;

// Shared by the three ways of reporting missing parameters in GerarNotificacaoEnvioBoleto; two of
// them put a warning prefix before it.
const QString SemParametros = QStringLiteral("Esta empresa não está com parâmetros de Notificação configurados.");

// Tells whether the title's company has boleto e-mail switched on, by joining the title to its
// company's parameters. A title that does not exist, a company without a parameters row and a
// switch other than 1 all give no row and so false.
bool EmpresaEnviaBoleto(double SequencialTitulo)
{
    Query q(EmissaoBoleto::BaseDados);
    q.SQL->Add(QStringLiteral("SELECT 1 FROM kavro_fin.titulo_receber t JOIN kavro_fin.parametros p "
                              "ON p.codigo_empresa = t.codigo_empresa WHERE p.enviar_email_boleto = 1 "
                              "AND t.sequencial_titulo_receber = :SEQ"));
    q.ParamByName(QStringLiteral("SEQ")).SetAsFloat(SequencialTitulo);
    q.Open();
    return !q.IsEmpty();
}

// Number and series of the authorised electronic invoice of the title.
std::pair<QString, QString> NotaFiscalEletronica(double SequencialTitulo)
{
    Query q(EmissaoBoleto::BaseDados);
    q.SQL->Add(QStringLiteral("SELECT nf.numero_documento, nf.serie FROM kavro_fin.relacionamento_titulo_receber r "
                              "JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida "
                              "JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = n.sequencial_nota_saida "
                              "WHERE r.sequencial_titulo_receber = :SEQ AND n.situacao = 'I' AND nf.situacao = 'A' "
                              "LIMIT 1"));
    q.ParamByName(QStringLiteral("SEQ")).SetAsFloat(SequencialTitulo);
    q.Open();
    // Without an authorised invoice both texts come back empty, and the log line built from them
    // ends in a bare " série ".
    if (q.IsEmpty())
        return {};
    return {q.Fields(0).AsString(), q.Fields(1).AsString()};
}

} // namespace

// Rearms the once-per-window log entry. FormCreate calls it, because the flag belongs to the
// module and outlives any single window.
void EmissaoBoleto::LimpaAvisoNotificacao()
{
    avisoRegistrado = false;
}

// Collects the entity's addresses, in the query's order, into one text joined with semicolons:
// rows "a" and "b" give "a;b". No rows give an empty text, which the caller treats as a missing
// recipient.
QString TF_eDocImpressaoBoleto::ListaEmailsEntidade(double IdEntidade)
{
    qryEntidade->Close();
    qryEntidade->ParamByName(QStringLiteral("id_entidade")).SetAsFloat(IdEntidade);
    qryEntidade->Open();
    QStringList enderecos;
    for (qryEntidade->First(); !qryEntidade->Eof(); qryEntidade->Next())
        enderecos << qryEntidade->FieldByName(QStringLiteral("EMAIL")).AsString();
    qryEntidade->Close();
    return enderecos.join(u';');
}

// Builds one notification from the title's e-mail row and hands it to a TF_Notify form. True also
// covers the cases where nothing was to be sent, because GerarBoleto reads false as a reason to
// cancel its final print.
bool TF_eDocImpressaoBoleto::GerarNotificacaoEnvioBoleto(double SequencialTitulo, const QString &Caminho, bool Enviar)
{
    if (!Enviar || !EmpresaEnviaBoleto(SequencialTitulo))
        return true;
    // The query is shared by all calls and stays open on return, so it is closed before its
    // parameter changes.
    Query &d = *qryDadosEmail;
    d.Close();
    d.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(SequencialTitulo);
    d.Open();
    auto texto = [&d](const char *campo) { return d.FieldByName(QString::fromLatin1(campo)).AsString(); };
    if (d.IsEmpty()) {
        // The log of the fiscal document manager takes precedence. Without it, a run started from
        // the receivable title screen gets an exception it can show itself, and other runs get a
        // dialog.
        if (F_eDoc)
            F_eDoc->exibirLog(SemParametros, clRed);
        else if (ImpressaoBoletoPelaTelaTituloReceber)
            throw Exception(QStringLiteral("ATENÇÃO! ") + SemParametros);
        else
            Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! ") + SemParametros, MsgDlgType::Warning, mbOK);
        return true;
    }
    const QString destinatarios = ListaEmailsEntidade(d.FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat());

    auto *janela = Form::CreateForm<TF_Notify>(this);
    // Releases the form on each return below and also when a step throws.
    struct Libera {
        TF_Notify *j;
        ~Libera() { j->Free(); }
    } libera{janela};

    auto notificacao = std::make_shared<TNotificacoes>();
    notificacao->chave = FloatToStr(SequencialTitulo);
    notificacao->tabela = QStringLiteral("KAVRO_FIN.TITULO_RECEBER");
    notificacao->remetente = texto("REMETENTE_DEFAULT");
    notificacao->destinatario = destinatarios;
    notificacao->assunto = texto("ASSUNTO");
    notificacao->mensagem = texto("MENSAGEM");
    notificacao->nome = texto("RAZAO_SOCIAL");
    notificacao->codigoEmpresa = d.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
    notificacao->idProcesso = d.FieldByName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).AsFloat();
    // Refers to the entity inside the notification, so tags added through it, the attachment's
    // included, travel with the notification.
    U_Notificacoes::TEntidade &entidade = *notificacao->Entidade;
    entidade.idEntidade = d.FieldByName(QStringLiteral("ID_ENTIDADE")).AsFloat();
    // For these columns the tag is the column name in angle brackets: EMPRESA_UF fills
    // <EMPRESA_UF>. The customer's name needs its own line below because its column is called
    // RAZAO_SOCIAL.
    for (const char *coluna : {"EMPRESA_CNPJ", "EMPRESA_RAZAO_SOCIAL", "EMPRESA_ENDERECO", "EMPRESA_CEP", "EMPRESA_UF",
                               "EMPRESA_CIDADE", "CLIENTE_CNPJ"})
        entidade.adicionarTag(u'<' + QString::fromLatin1(coluna) + u'>', texto(coluna));
    entidade.adicionarTag(QStringLiteral("<CLIENTE_RAZAO_SOCIAL>"), texto("RAZAO_SOCIAL"));
    // These tags are registered with an empty value, since this message is about a single title
    // and carries no balance or credit figures.
    for (const char *vazia : {"CLIENTE_LISTA_ATRASADOS", "CLIENTE_TOTAL_ATRASADOS", "CLIENTE_LISTA_VENCER",
                              "CLIENTE_TOTAL_VENCER", "CLIENTE_LISTA_ABERTOS", "CLIENTE_TOTAL_ABERTOS",
                              "CLIENTE_LIMITE_CREDITO", "CLIENTE_SALDO_LIMITE_CREDITO"})
        entidade.adicionarTag(u'<' + QString::fromLatin1(vazia) + u'>', QString());
    entidade.adicionarTag(QStringLiteral("<TITULO_DATA_VENCIMENTO>"), texto("DATA_VENCIMENTO"));
    entidade.adicionarTag(QStringLiteral("<TITULO_NUMERO_NOTA>"), texto("NOTA_SAIDA"));

    // A caller that has just written the PDF passes its path; otherwise the stored boleto is
    // fetched. If there is none, the notification still goes out, without attachment and without
    // the <LISTA_ANEXO> tag.
    const QString caminho = Caminho.isEmpty() ? carregarBoleto(SequencialTitulo) : Caminho;
    if (!caminho.isEmpty()) {
        auto anexo = std::make_shared<TAnexo>();
        anexo->nomeArquivo = QFileInfo(caminho).fileName();
        anexo->caminhoArquivo = caminho;
        anexo->tamanhoArquivo = getTamanhoArquivoFormatado(caminho);
        notificacao->ListaAnexos << anexo;
        entidade.adicionarTag(QStringLiteral("<LISTA_ANEXO>"), anexo->nomeArquivo);
    }

    // Sending needs both addresses, and a text of blanks counts as missing. The result is then
    // whatever notificar reports.
    if (!destinatarios.trimmed().isEmpty() && !notificacao->remetente.trimmed().isEmpty())
        return janela->notificar({notificacao});

    // Only the first title with a missing address is logged, and only it returns false. Later
    // ones, and runs without the manager window, fall through to true.
    if (!avisoRegistrado && F_eDoc) {
        const auto [numero, serie] = NotaFiscalEletronica(SequencialTitulo);
        const QString nota = numero + QStringLiteral(" série ") + serie;
        // The two checks are independent, so a title lacking both addresses writes two log lines.
        if (notificacao->remetente.trimmed().isEmpty())
            F_eDoc->exibirLog(QStringLiteral("É necessário informar o email do remetente(Processo Notificação 1) para a NFe ") +
                                  nota, clRed);
        if (destinatarios.trimmed().isEmpty())
            F_eDoc->exibirLog(QStringLiteral("É necessário informar o email do destinatário(Grupo Financeiro dos emails "
                                             "da Entidade) para a NFe ") + nota, clRed);
        avisoRegistrado = true;
        return false;
    }
    return true;
}
