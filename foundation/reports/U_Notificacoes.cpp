/*
 * Writes e-mail notifications and their attachments to the queue tables, and supplies the checks
 * and text helpers that surround that step. A caller can pass its records through
 * validarListaDeEmail, hand them to notificar, and then store the typed addresses with
 * GravaEmailsEntidade; none of these calls another. In notificar each record gets a sequence
 * number that also links its attachments, its placeholders are filled from the entity's tags, and
 * TransacaoNotificacao makes the whole list succeed or fail together. The shared records are only
 * read: replaced text goes to the query parameters, not back into the record.
 */
#include "foundation/reports/U_Notificacoes.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Compared ignoring case in notificar, which gives a tag with this placeholder the attachment
// names as its value. Without such a tag in the entity's list the placeholder stays in the text.
const QString kListaAnexo = QStringLiteral("<LISTA_ANEXO>");

// Creation date and user come from the database session, so callers have no field for them. The
// parameter names must match the ParamByName calls in notificar.
constexpr auto kInsereNotificacao = R"(
INSERT INTO kavro.notificacao
       (id_notificacao,
        id_processo_notificacao,
        data_criacao,
        usuario_criacao,
        tipo,
        remetente,
        destinatario,
        assunto,
        mensagem,
        enviado,
        tabela,
        chave,
        codigo_empresa)
VALUES (:id_notificacao,
        :id_processo_notificacao,
        kavro.sysdate(),
        TRIM(current_user),
        'E',
        :remetente,
        :destinatario,
        :assunto,
        :mensagem,
        0,
        :tabela,
        :chave,
        :codigo_empresa)
)";

// The attachment takes its own key from a sequence here, while id_notificacao must be the number
// already used for the parent row.
constexpr auto kInsereAnexo = R"(
INSERT INTO kavro.notificacao_anexo
       (id_notificacao_anexo,
        id_notificacao,
        anexo,
        nome_arquivo)
VALUES (nextval('kavro.sq_notificacao_anexo'),
        :id_notificacao,
        :anexo,
        :nome_arquivo)
)";

// A typed address is stored once per entity and type, compared ignoring case.
constexpr auto kInsereEmail = R"(
INSERT INTO kavro_ven.entidade_email
       (id_entidade_email,
        id_entidade,
        tipo_mail,
        email)
SELECT nextval('kavro_ven.sq_entidade_email'),
       CAST(:id_entidade AS numeric),
       CAST(:tipo_mail AS varchar),
       LOWER(CAST(:email AS varchar))
 WHERE NOT EXISTS (SELECT 1
                     FROM kavro_ven.entidade_email
                    WHERE id_entidade = CAST(:id_entidade AS numeric)
                      AND tipo_mail = CAST(:tipo_mail AS varchar)
                      AND UPPER(email) = UPPER(CAST(:email AS varchar)))
)";

// All or nothing: the rows of a call are written in one transaction, or,
// when the caller already holds one, under a savepoint inside it (the
// caller's commit then writes them).
class TransacaoNotificacao
{
public:
    // Whether a transaction is already open must be read before one is started here, since the
    // answer decides how this object commits and rolls back.
    explicit TransacaoNotificacao(Database &base) : base_(base), aninhada_(base.InTransaction())
    {
        if (aninhada_)
            base_.ExecuteDirect(QStringLiteral("SAVEPOINT notificacao"));
        else
            base_.StartTransaction();
    }
    // Runs during stack unwinding when a row fails, so notificar has already undone the writes by
    // the time its handler shows the error dialog.
    ~TransacaoNotificacao()
    {
        if (feita_)
            return;
        // An exception leaving a destructor, above all while another is in flight, would end the
        // program, so a failed rollback is swallowed.
        try {
            if (aninhada_)
                base_.ExecuteDirect(QStringLiteral("ROLLBACK TO SAVEPOINT notificacao"));
            else if (base_.InTransaction())
                base_.Rollback();
        } catch (...) {
            // The failure that brought us here is the one reported.
        }
    }
    // A copy would roll back or commit the same transaction a second time.
    TransacaoNotificacao(const TransacaoNotificacao &) = delete;
    TransacaoNotificacao &operator=(const TransacaoNotificacao &) = delete;

    void Commit()
    {
        // Releasing the savepoint keeps its rows in the caller's transaction, where a later
        // rollback by the caller still removes them.
        if (aninhada_)
            base_.ExecuteDirect(QStringLiteral("RELEASE SAVEPOINT notificacao"));
        else
            base_.Commit();
        // Set only after the database accepted the commit; if that throws, the flag stays false
        // and the destructor rolls back.
        feita_ = true;
    }

private:
    Database &base_;
    bool aninhada_;
    bool feita_ = false;
};

// The pointer form of dynamic_cast yields null for other exception types, whose what() text is
// then read as UTF-8.
QString textoErro(const std::exception &e)
{
    if (auto *erro = dynamic_cast<const Exception *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

bool anexoDaEntidade(const TAnexo &anexo, const U_Notificacoes::TEntidade &entidade)
{
    return anexo.idEntidade == 0 || anexo.idEntidade == entidade.idEntidade;
}

// Loads the whole file into memory. notificar calls it inside the transaction, so an unreadable
// file throws and takes the whole list with it.
QByteArray conteudoArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(caminho));
    return arquivo.readAll();
}

} // namespace

// Duplicates are kept in the order added. When a placeholder repeats, the first value normally
// wins, because its replacement leaves no occurrence for the later tag.
bool U_Notificacoes::TEntidade::adicionarTag(const TTag &Tag)
{
    ListaTags.append(Tag);
    return false;
}

bool U_Notificacoes::TEntidade::adicionarTag(const QString &variavel, const QString &valor)
{
    return adicionarTag(TTag{variavel, valor});
}

bool EmailValido(const QString &Email)
{
    static const QString recusados = QStringLiteral(
        "àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");
    if (Email.size() < 8)
        return false;
    const qsizetype arroba = Email.indexOf(QLatin1Char('@'));
    if (arroba < 0 || Email.count(QLatin1Char('@')) > 1 || !Email.contains(QLatin1Char('.')))
        return false;
    // Refusing an at sign at either end also guarantees that the positions before and after it
    // exist, which the two at() calls below rely on.
    for (QChar extremo : {Email.front(), Email.back()})
        if (extremo == QLatin1Char('.') || extremo == QLatin1Char('@'))
            return false;
    if (Email.at(arroba + 1) == QLatin1Char('.') || Email.at(arroba - 1) == QLatin1Char('.'))
        return false;
    for (QChar c : Email)
        if (recusados.contains(c))
            return false;
    return true;
}

// Stops at the first failure, so the user sees one warning per call. An empty list passes without
// a message, although notificar answers false for it. The sender is only required to be non-blank;
// its address format is not checked.
bool validarListaDeEmail(const TListaNotificacoes &pListaNotificacoes)
{
    for (const auto &notificacao : pListaNotificacoes) {
        const QString entidade = notificacao->chave + QStringLiteral(" - ") + notificacao->nome + QStringLiteral("!");
        QString falha;
        if (notificacao->mensagem.trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar uma Mensagem para a Entidade: ");
        else if (notificacao->remetente.trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar o Remetente para a Entidade: ");
        else if (notificacao->assunto.trimmed().isEmpty())
            falha = QStringLiteral("É Necessário Informar o Assunto para a Entidade: ");
        else if (notificacao->destinatario.trimmed().isEmpty())
            falha = QStringLiteral("É Necessário informar o Email para a Entidade: ");
        else {
            // Every part counts, the one after a final ";" too.
            const QStringList enderecos = notificacao->destinatario.trimmed().split(QLatin1Char(';'));
            for (const QString &endereco : enderecos)
                if (!EmailValido(endereco)) {
                    falha = QStringLiteral("Email Inválido para a Entidade: ");
                    break;
                }
        }
        if (!falha.isEmpty()) {
            Dialogs::MessageDlg(falha + entidade, MsgDlgType::Warning, mbOK);
            return false;
        }
    }
    return true;
}

QString SubstituiVariavelMensagem(const QList<TTag> &ListaTags, const QString &mensagemOriginal)
{
    QString mensagem = mensagemOriginal;
    // Tags act on the result of the earlier ones: with <A> giving "<B>" and then <B> giving "x",
    // the text "<A>" ends as "x". An empty placeholder is skipped because it would match between
    // all characters and scatter the value through the text.
    for (const TTag &tag : ListaTags)
        if (!tag.variavel.isEmpty())
            mensagem.replace(tag.variavel, tag.valor, Qt::CaseInsensitive);
    return mensagem;
}

std::int64_t TamanhoArquivoBytes(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    return info.exists() && info.isFile() ? info.size() : -1;
}

// The limits are strict, so 1024 is still shown in bytes and 1536 becomes 1.5 Kb. The value is
// converted to double first so that the division keeps its fraction.
QString FormataTamanhoArquivo(std::int64_t Tamanho)
{
    const double tamanho = static_cast<double>(Tamanho);
    if (Tamanho > 1073741824)
        return FormatFloat(QStringLiteral("#.## Gb"), tamanho / 1073741824.0);
    if (Tamanho > 1048576)
        return FormatFloat(QStringLiteral("#.## Mb"), tamanho / 1048576.0);
    if (Tamanho > 1024)
        return FormatFloat(QStringLiteral("#.## Kb"), tamanho / 1024.0);
    return FormatFloat(QStringLiteral("#.## bytes"), tamanho);
}

QString getTamanhoArquivoFormatado(const QString &Caminho)
{
    return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

// The process number is a double, but small whole numbers are held exactly, so comparing with ==
// works here. The empty answer lets the caller choose its own default.
QString TipoEmailProcesso(double idProcesso)
{
    if (idProcesso == 1)
        return QStringLiteral("FI");
    if (idProcesso == 2)
        return QStringLiteral("CP");
    return QString();
}

// Records in the list and their Entidade must not be null, as both are dereferenced unchecked;
// null attachments are skipped. The three queries are prepared once and reused, with their
// parameters overwritten for each row.
bool notificar(const TListaNotificacoes &pListaNotificacoes)
{
    if (pListaNotificacoes.isEmpty())
        return false;
    Query sequencia(QStringLiteral("Data_Base"));
    sequencia.SQL->Add(QStringLiteral("SELECT nextval('kavro.sq_notificacao') ID"));
    Query notificacao(QStringLiteral("Data_Base"));
    notificacao.SQL->SetText(QString::fromUtf8(kInsereNotificacao));
    Query anexo(QStringLiteral("Data_Base"));
    anexo.SQL->SetText(QString::fromUtf8(kInsereAnexo));

    QString etapa = QStringLiteral("Erro ao gerar Notificação. Erro: ");
    try {
        // The missing database is raised as an exception inside the try, so it reaches the user
        // through the same dialog as a failed insert.
        Database *base = notificacao.GetDatabase();
        if (!base)
            throw Exception(QStringLiteral("Banco de dados Data_Base não disponível."));
        TransacaoNotificacao transacao(*base);
        for (const auto &registro : pListaNotificacoes) {
            // Reset on each pass, because the previous record left the attachment wording in
            // place.
            etapa = QStringLiteral("Erro ao gerar Notificação. Erro: ");
            const U_Notificacoes::TEntidade &entidade = *registro->Entidade;
            // Closing and reopening runs nextval again; an open query would keep giving the
            // previous record's number. Numbers drawn before a rollback are not returned, so gaps
            // in the sequence are normal.
            sequencia.Close();
            sequencia.Open();
            const std::int64_t id = sequencia.FieldByName(QStringLiteral("ID")).AsLargeInt();

            // The attachments are filtered once and used twice: for the names in the text and for
            // the rows inserted below, so the two lists agree.
            QList<std::shared_ptr<TAnexo>> anexos;
            QStringList nomes;
            for (const auto &item : registro->ListaAnexos)
                if (item && anexoDaEntidade(*item, entidade)) {
                    anexos << item;
                    nomes << item->nomeArquivo;
                }
            // Works on a copy because the entity is shared and may serve several records with
            // different attachments. Two files a.pdf and b.pdf give the value "a.pdf; b.pdf".
            QList<TTag> tags = entidade.ListaTags;
            for (TTag &tag : tags)
                if (tag.variavel.compare(kListaAnexo, Qt::CaseInsensitive) == 0)
                    tag.valor = nomes.join(QStringLiteral("; "));

            notificacao.ParamByName(QStringLiteral("id_notificacao")).SetAsLargeInt(id);
            notificacao.ParamByName(QStringLiteral("id_processo_notificacao")).SetAsFloat(registro->idProcesso);
            notificacao.ParamByName(QStringLiteral("remetente")).SetAsString(registro->remetente);
            notificacao.ParamByName(QStringLiteral("destinatario")).SetAsString(registro->destinatario);
            notificacao.ParamByName(QStringLiteral("assunto")).SetAsString(SubstituiVariavelMensagem(tags, registro->assunto));
            notificacao.ParamByName(QStringLiteral("mensagem")).SetAsString(SubstituiVariavelMensagem(tags, registro->mensagem));
            notificacao.ParamByName(QStringLiteral("tabela")).SetAsString(registro->tabela);
            notificacao.ParamByName(QStringLiteral("chave")).SetAsString(registro->chave);
            notificacao.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(registro->codigoEmpresa);
            notificacao.ExecSQL();

            etapa = QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ");
            for (const auto &item : anexos) {
                anexo.ParamByName(QStringLiteral("id_notificacao")).SetAsLargeInt(id);
                anexo.ParamByName(QStringLiteral("anexo")).SetAsBlob(conteudoArquivo(item->caminhoArquivo));
                anexo.ParamByName(QStringLiteral("nome_arquivo")).SetAsString(item->nomeArquivo);
                anexo.ExecSQL();
            }
        }
        // Reached only when all rows of all records were accepted; leaving the block earlier makes
        // the destructor undo them.
        transacao.Commit();
        return true;
    } catch (const Abort &) {
        // Abort travels on to the caller without a message, and the rows are rolled back on the
        // way.
        throw;
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(etapa + textoErro(e), MsgDlgType::Error, mbOK);
        return false;
    }
}

void GravaEmailsEntidade(const TListaNotificacoes &pListaNotificacoes, double idProcesso)
{
    QString tipo = TipoEmailProcesso(idProcesso);
    if (tipo.isEmpty())
        tipo = QStringLiteral("PE");
    // The try sits inside the loop, so a failure drops the remaining addresses of that record but
    // the next record is still handled.
    for (const auto &registro : pListaNotificacoes) {
        try {
            QString enderecos = registro->destinatario.trimmed() + QStringLiteral(";");
            enderecos.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            for (const QString &parte : enderecos.split(QLatin1Char(';'))) {
                const QString endereco = parte.trimmed();
                if (endereco.isEmpty())
                    continue;
                Query insere(QStringLiteral("Data_Base"));
                insere.SQL->SetText(QString::fromUtf8(kInsereEmail));
                // The entity id is taken from chave, not from Entidade, and the SQL casts it to
                // numeric, so chave must hold a number for the insert to succeed.
                insere.ParamByName(QStringLiteral("id_entidade")).SetAsString(registro->chave);
                insere.ParamByName(QStringLiteral("tipo_mail")).SetAsString(tipo);
                insere.ParamByName(QStringLiteral("email")).SetAsString(endereco);
                insere.ExecSQL();
            }
        } catch (const Abort &) {
            throw;
        } catch (const std::exception &) {
            // Storing the typed addresses is a convenience; the send goes on.
        }
    }
}
