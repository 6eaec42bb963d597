#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// The records that describe an e-mail notification. The libraries send no
// e-mail: notificar queues the rows for a sending process outside them.
//
// Ownership: attachments and the entity are shared. A caller that builds a
// record for direct use simply lets it go; records built by the composer
// window share the window's attachments and the caller's entity.

// A placeholder written by the callers in angle brackets ("<LISTA_ANEXO>") and
// its value.
struct TTag
{
    QString variavel;
    QString valor;
};

// The recipient of a notification. The entity registry has a class of the
// same product name (entities/core/PapeisEntidade.h); the two live in one
// library, so this one is scoped by its unit, as the product's units scope it.
namespace U_Notificacoes {
class TEntidade
{
public:
    double idEntidade = 0;
    QList<TTag> ListaTags; // tags may repeat

    // Both forms always answer false, as callers of the product expect.
    bool adicionarTag(const TTag &Tag);
    bool adicionarTag(const QString &variavel, const QString &valor);
};
} // namespace U_Notificacoes

struct TAnexo
{
    QString nomeArquivo;    // shown and stored
    QString caminhoArquivo; // read when the notification is queued
    QString tamanhoArquivo; // size text for display
    double idEntidade = 0;  // 0: for every recipient; else only that entity's notification
};

class TNotificacoes
{
public:
    QString chave;        // key of the record the notification is about
    QString tabela;       // that record's table, schema.table
    QString remetente;
    QString destinatario; // addresses separated by ";"
    QString assunto;
    QString mensagem;
    QString nome;         // recipient name, used in messages
    double codigoEmpresa = 0;
    double idProcesso = 0;
    QList<std::shared_ptr<TAnexo>> ListaAnexos;
    std::shared_ptr<U_Notificacoes::TEntidade> Entidade = std::make_shared<U_Notificacoes::TEntidade>();
};

using TListaNotificacoes = QList<std::shared_ptr<TNotificacoes>>;

// One address: at least 8 characters, exactly one at sign, a dot, no dot or at
// sign at either end or beside the at sign, none of the refused characters.
bool EmailValido(const QString &Email);

// Checks each record in order; the first failure is shown as a warning and
// the answer is false.
bool validarListaDeEmail(const TListaNotificacoes &pListaNotificacoes);

// Replaces, tag by tag in list order, every occurrence of the tag's
// placeholder (ignoring case) by its value.
QString SubstituiVariavelMensagem(const QList<TTag> &ListaTags, const QString &mensagemOriginal);

// The file's size; -1 when the file is not found.
std::int64_t TamanhoArquivoBytes(const QString &arquivo);
// "1,5 Kb", "3 Gb", "512 bytes" (the workstation's decimal separator).
QString FormataTamanhoArquivo(std::int64_t Tamanho);
QString getTamanhoArquivoFormatado(const QString &Caminho);

// The e-mail type a process works with: "FI" for process 1, "CP" for
// process 2, none for any other (its new addresses are stored as "PE").
QString TipoEmailProcesso(double idProcesso);

// Queues the notifications with their attachments in one transaction on
// Data_Base: when any row or attachment fails, nothing is queued, the error
// is shown and the answer is false. False for an empty list.
bool notificar(const TListaNotificacoes &pListaNotificacoes);

// Stores every address of the records that the entity does not have yet for
// the process's type (lower case, compared ignoring case). Errors are ignored.
void GravaEmailsEntidade(const TListaNotificacoes &pListaNotificacoes, double idProcesso);
