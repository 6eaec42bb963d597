// Stored boletos: writing a generated boleto with its title, bringing the
// newest back to a file, and the merged print of a run.
#include "boleto/emissao/U_EdocImpressaoBoleto.h"

#include "boleto/emissao/CamposEmissao.h"
#include "foundation/Rotinas.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>

using namespace EmissaoBoleto;

// --- Stored boletos ----------------------------------------------------------------

QString NomeArquivoBoleto(double SequencialTitulo, const DateTime &Momento)
{
    // Key and moment are joined with no separator, and the moment is as fine as the text
    // DateTimeToStr gives: two calls for one title within the same text give the same name.
    return QStringLiteral("Tit") + FloatToStr(SequencialTitulo) + ExtraiNumeros(DateTimeToStr(Momento)) +
           QStringLiteral(".pdf");
}

// Asks for the constant 1, so the PDF itself is not fetched. An exception of the query reaches the
// caller here, whereas CarregaBoletoArmazenado turns one into an empty path.
bool ExisteBoletoArmazenado(double SequencialTitulo)
{
    Query q(BaseDados);
    q.SQL->Add(QStringLiteral("SELECT 1 FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :SEQ_BOLETO"));
    q.ParamByName(QStringLiteral("SEQ_BOLETO")).SetAsFloat(SequencialTitulo);
    q.Open();
    return !q.IsEmpty();
}

// Gives the path under which GravaArquivoPrivado wrote the stored PDF. An empty path means either
// that no boleto is stored or that something threw, so a caller cannot tell the two apart.
QString CarregaBoletoArmazenado(double SequencialTitulo)
{
    try {
        Query q(BaseDados);
        q.SQL->Add(QStringLiteral("SELECT boleto_impresso AS BOLETO_IMPRESSO, nome_arquivo AS NOME_ARQUIVO"));
        q.SQL->Add(QStringLiteral("  FROM kavro_fin.titulo_receber_boleto WHERE sequencial_titulo_receber = :SEQ"));
        // The newest first; two boletos of the same second by their key.
        q.SQL->Add(QStringLiteral(" ORDER BY data_criacao DESC, id_titulo_receber_boleto DESC LIMIT 1"));
        q.ParamByName(QStringLiteral("SEQ")).SetAsFloat(SequencialTitulo);
        q.Open();
        if (q.IsEmpty())
            return {};
        // A row with a null or blank name still needs one for the file: it is made from the
        // current time, not from the time the boleto was stored.
        QString nome = Texto(q, "NOME_ARQUIVO").trimmed();
        if (nome.isEmpty())
            nome = NomeArquivoBoleto(SequencialTitulo, DateTime::now());
        return GravaArquivoPrivado(nome, q.FieldByName(QStringLiteral("BOLETO_IMPRESSO")).AsBytes());
    } catch (const std::exception &) {
        return {};
    }
}

// Reads the PDF before touching the database, so an unreadable file throws with nothing written.
// Both ways out give true; a failure leaves as an exception, never as false.
bool TF_eDocImpressaoBoleto::GravarBoleto(const DadosBoletoGravado &d)
{
    QFile arquivo(d.Caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o boleto gerado ") + d.Caminho + QStringLiteral("."));
    const QByteArray pdf = arquivo.readAll();
    const QString nome = QFileInfo(d.Caminho).fileName();
    // Longer texts are cut, 75 characters losing their last 5. Only the update of the item below
    // writes this value.
    const QString local = d.LocalPagamento.left(70);
    // Both statements name these parameters alike, so one lambda serves them. Parameters count
    // from 1 and the array from 0: Linhas[0] goes to LINHA_INSTRUCAO_1 and Linhas[7] to
    // LINHA_INSTRUCAO_8.
    auto linhas = [&](Query &q) {
        for (int i = 0; i < 8; ++i)
            q.ParamByName(QStringLiteral("LINHA_INSTRUCAO_%1").arg(i + 1)).SetAsString(d.Linhas[std::size_t(i)]);
    };

    // A key other than 0 sends the boleto to that existing item and returns early: no row is added
    // for the title and its digitable line stays as it was.
    if (ID_SERASA_PEFIN_ITEM != 0) {
        Query q(BaseDados);
        q.SQL->Add(QStringLiteral(
            "UPDATE kavro_fin.serasa_pefin_item SET boleto_impresso = :BOLETO_IMPRESSO, nome_arquivo = :NOME_ARQUIVO, "
            "linha_digitavel = :LINHA_DIGITAVEL, linha_instrucao_1 = :LINHA_INSTRUCAO_1, "
            "linha_instrucao_2 = :LINHA_INSTRUCAO_2, linha_instrucao_3 = :LINHA_INSTRUCAO_3, "
            "linha_instrucao_4 = :LINHA_INSTRUCAO_4, linha_instrucao_5 = :LINHA_INSTRUCAO_5, "
            "linha_instrucao_6 = :LINHA_INSTRUCAO_6, linha_instrucao_7 = :LINHA_INSTRUCAO_7, "
            "linha_instrucao_8 = :LINHA_INSTRUCAO_8, local_pagamento = :LOCAL_PAGAMENTO "
            "WHERE id_serasa_pefin_item = :ID_SERASA_PEFIN_ITEM"));
        q.ParamByName(QStringLiteral("BOLETO_IMPRESSO")).SetAsBlob(pdf);
        q.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
        q.ParamByName(QStringLiteral("LINHA_DIGITAVEL")).SetAsString(d.LinhaDigitavel);
        linhas(q);
        q.ParamByName(QStringLiteral("LOCAL_PAGAMENTO")).SetAsString(local);
        q.ParamByName(QStringLiteral("ID_SERASA_PEFIN_ITEM")).SetAsFloat(ID_SERASA_PEFIN_ITEM);
        q.ExecSQL();
        return true;
    }

    // The stored boleto and the title's digitable line go together or not at
    // all: a title never shows a line whose boleto was not kept.
    Database &base = Base();
    std::optional<ScopedTransaction> transacao;
    // With a transaction already running, both statements join it and its owner decides on the
    // commit. Only without one is transacao filled and committed below.
    if (!base.InTransaction())
        transacao.emplace(base);
    Query inclui(BaseDados);
    // Each call adds a row, so a title can gather several boletos. The creation date comes from
    // the database, and CarregaBoletoArmazenado sorts by it to find the newest.
    inclui.SQL->Add(QStringLiteral(
        "INSERT INTO kavro_fin.titulo_receber_boleto (id_titulo_receber_boleto, sequencial_titulo_receber, "
        "nome_arquivo, boleto_impresso, usuario_criacao, data_criacao, origem, valor_boleto, linha_instrucao_1, "
        "linha_instrucao_2, linha_instrucao_3, linha_instrucao_4, linha_instrucao_5, linha_instrucao_6, "
        "linha_instrucao_7, linha_instrucao_8, mensagem_completa, justificativa) "
        "VALUES (nextval('kavro_fin.sq_titulo_receber_boleto'), :SEQUENCIAL_TITULO_RECEBER, :NOME_ARQUIVO, "
        ":BOLETO_IMPRESSO, current_user, kavro.sysdate(), :ORIGEM, :VALOR_BOLETO, :LINHA_INSTRUCAO_1, "
        ":LINHA_INSTRUCAO_2, :LINHA_INSTRUCAO_3, :LINHA_INSTRUCAO_4, :LINHA_INSTRUCAO_5, :LINHA_INSTRUCAO_6, "
        ":LINHA_INSTRUCAO_7, :LINHA_INSTRUCAO_8, :MENSAGEM_COMPLETA, :JUSTIFICATIVA)"));
    inclui.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).SetAsFloat(d.SequencialTitulo);
    inclui.ParamByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(nome);
    inclui.ParamByName(QStringLiteral("BOLETO_IMPRESSO")).SetAsBlob(pdf);
    inclui.ParamByName(QStringLiteral("ORIGEM")).SetAsString(d.Origem);
    inclui.ParamByName(QStringLiteral("VALOR_BOLETO")).SetAsCurrency(d.Valor);
    linhas(inclui);
    // The whole message goes into one column with line breaks, beside the eight separate lines
    // written above.
    inclui.ParamByName(QStringLiteral("MENSAGEM_COMPLETA")).SetAsString(d.MensagemInstrucao.join(u'\n'));
    inclui.ParamByName(QStringLiteral("JUSTIFICATIVA")).SetAsString(d.Justificativa);
    inclui.ExecSQL();

    Query linha(BaseDados);
    // The title holds a single line, so the boleto stored last overwrites the line of an earlier
    // one.
    linha.SQL->Add(QStringLiteral("UPDATE kavro_fin.titulo_receber SET linha_digitavel_boleto = :LINHA "
                                  "WHERE sequencial_titulo_receber = :SEQ"));
    linha.ParamByName(QStringLiteral("LINHA")).SetAsString(d.LinhaDigitavel);
    linha.ParamByName(QStringLiteral("SEQ")).SetAsFloat(d.SequencialTitulo);
    linha.ExecSQL();
    if (transacao)
        transacao->Commit();
    return true;
}

// False covers a title without a boleto as well as an exception on the way. True says that the
// file was found and handed on to be opened or printed.
bool TF_eDocImpressaoBoleto::ImprimeBoletoGerado(double SequencialTitulo, bool Visualizar)
{
    try {
        const QString caminho = carregarBoleto(SequencialTitulo);
        if (caminho.isEmpty())
            return false;
        if (Visualizar)
            AbreArquivo(caminho, this);
        else
            ImprimeArquivo(caminho, this);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Takes the PDF files of a run and delivers them as one merged document. An empty list counts as
// done and gives true before any query or merge.
bool TF_eDocImpressaoBoleto::ImprimeBoletosGerados(const QStringList &Boletos)
{
    if (Boletos.isEmpty())
        return true;
    try {
        Query modo(BaseDados);
        modo.SQL->Add(QStringLiteral("SELECT modo_emissao_documento_edoc FROM kavro_rh.funcionario "
                                     "WHERE trim(username) = trim(current_user) LIMIT 1"));
        modo.Open();
        // A user without an employee row, or with a mode other than "V", does not force the
        // preview; Imprimir then decides.
        const bool visualizar = !modo.IsEmpty() && modo.Fields(0).AsString() == u"V";
        const QString caminho = MesclaArquivosPDF(Boletos, QStringLiteral("Merge.pdf"));
        // The || binds tighter than the ?:, so either condition opens the file. Mode "V" with
        // Imprimir 1 opens it; no employee row with Imprimir 1 prints it.
        const bool entregue = visualizar || Imprimir == 0 ? AbreArquivo(caminho, this) : ImprimeArquivo(caminho, this);
        // This exception is caught by the handler below, which puts its own sentence in front of
        // the text.
        if (!entregue)
            throw Exception(QStringLiteral("Não foi possível ") +
                            (visualizar || Imprimir == 0 ? QStringLiteral("abrir") : QStringLiteral("imprimir")) +
                            QStringLiteral(" os boletos gerados (") + caminho + QStringLiteral(")."));
        return true;
    } catch (const Abort &) {
        // Abort passes on unchanged, without the message box or the new exception that other
        // errors get.
        throw;
    } catch (const std::exception &e) {
        // The boletos are stored; the user must know that their print failed.
        const QString mensagem = QStringLiteral("Os boletos foram gerados, mas não foi possível imprimi-los: ") +
                                 QString::fromUtf8(e.what());
        // With this flag set the caller receives the message as an exception and no box is shown
        // here; otherwise the user sees the box and the caller gets false.
        if (ImpressaoBoletoPelaTelaTituloReceber)
            throw Exception(mensagem);
        Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
        return false;
    }
}

