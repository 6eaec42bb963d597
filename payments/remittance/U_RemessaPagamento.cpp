#include "payments/remittance/U_RemessaPagamento.h"

#include "payments/remittance/U_VerificaArquivoRemessa.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BaseRemessa::~BaseRemessa() = default;
TelaRemessa::~TelaRemessa() = default;

namespace {

const QString Quebra = u"\r"_qs;

bool ehTitulo(const RegistroDados &item)
{
    return item.texto(u"TIPO"_qs) == u"D"_qs;
}

// The folder as the parameters keep it, with its closing separator.
QString Pasta(const QString &diretorio)
{
    QString pasta = diretorio.trimmed();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += u'/';
    return pasta;
}


// The run's journal: its temporary file beside the final name, named
// ".<final name>.<batch>.<random>.tmp". From the moment the final name is
// taken until the batch's update is committed, the journal is a second name
// of the final file; a journal found in a folder is what a run left there.
struct Diario {
    QString temporario;          // the journal's path
    QString arquivo;             // the final file's path
    QString sequencialPagamento; // the batch it sends
};

const QString FimDiario = u".tmp"_qs;
constexpr int TamanhoAleatorio = 6;

QString CaminhoDiario(const QString &arquivo, const QString &sequencialPagamento, const QString &aleatorio)
{
    const QFileInfo final(arquivo);
    return final.absolutePath() + u"/."_qs + final.fileName() + u'.' + sequencialPagamento + u'.' + aleatorio
           + FimDiario;
}

// The journal a file name is, or none when the name is not one.
std::optional<Diario> LeDiario(const QFileInfo &arquivo)
{
    static const QRegularExpression Nome(u"^\\.(.+)\\.([0-9]+)\\.[A-Za-z0-9]{%1}\\.tmp$"_qs.arg(TamanhoAleatorio));
    const QRegularExpressionMatch m = Nome.match(arquivo.fileName());
    if (!m.hasMatch())
        return std::nullopt;
    return Diario{arquivo.absoluteFilePath(), arquivo.absolutePath() + u'/' + m.captured(1), m.captured(2)};
}

// Whether two names are the same file: one file under two names (a hard
// link), or, where the folder takes no links, a copy byte for byte.
bool MesmoArquivo(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return true;
    if (sa.st_size != sb.st_size)
        return false;
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) && fa.readAll() == fb.readAll();
}

int TomaNomeFinal(const QString &temporario, const QString &arquivo);

// The path a sent file is stored under: its folder as the system resolves it
// (links and ".." followed), and its name.
QString CaminhoGravado(const QString &arquivo)
{
    const QFileInfo f(arquivo);
    const QString pasta = QFileInfo(f.absolutePath()).canonicalFilePath();
    return (pasta.isEmpty() ? f.absolutePath() : pasta) + u'/' + f.fileName();
}

// Whether two paths name one folder: the same device and inode, whatever
// spelling reaches it (a link in the path, a folder moved and linked from its
// old place, a bind mount of the same share).
bool MesmaPasta(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && S_ISDIR(sa.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether the batch is stored as sent in that very file: the same name in
// the same folder, the folder known by its identity, not by the text of its
// path (the stored path and the one a run reaches may differ and be the
// same folder); never the name alone (a batch sent again from another folder
// has a file of the same name there).
bool EnviadoNoArquivo(const EnvioGravado &envio, const QString &arquivo)
{
    if (!envio.enviado() || envio.arquivo.isEmpty())
        return false;
    const QFileInfo gravado(envio.arquivo), alcancado(arquivo);
    return gravado.fileName() == alcancado.fileName() && MesmaPasta(gravado.absolutePath(), alcancado.absolutePath());
}

// Ends what a journal left by the batch's stored state: a batch stored as
// sent in the journal's file keeps its file (the name taken again when it is
// missing); otherwise the final name goes when it is still the journal's
// file, and when the batch was sent in another file the user is told where.
// The journal goes last.
void Assenta(const Diario &d, const EnvioGravado &envio, TelaRemessa &tela)
{
    if (EnviadoNoArquivo(envio, d.arquivo)) {
        if (!QFileInfo::exists(d.arquivo) && TomaNomeFinal(d.temporario, d.arquivo) != 0)
            return; // the journal stays: the next run tries again
    } else if (QFileInfo::exists(d.arquivo) && MesmoArquivo(d.arquivo, d.temporario) && QFile::remove(d.arquivo)
               && envio.enviado()) {
        tela.aviso(u"O arquivo "_qs + d.arquivo + u", de uma geração de remessa interrompida, foi removido: o "
                   u"pagamento eletrônico "_qs + d.sequencialPagamento + u" foi enviado no arquivo "_qs
                   + (envio.arquivo.isEmpty() ? envio.nomeArquivo : envio.arquivo) + u"."_qs);
    }
    QFile::remove(d.temporario);
}

// Settles the journals of interrupted runs in a folder (the run's own journal
// excepted), each by its batch's stored state; a batch whose payment date a
// run holds now is left to that run.
void AssentaSobras(BaseRemessa &base, TelaRemessa &tela, const QString &pasta, const QString &proprio = {})
{
    const QFileInfoList arquivos =
        QDir(pasta).entryInfoList({u".*"_qs + FimDiario}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &arquivo : arquivos) {
        const std::optional<Diario> d = LeDiario(arquivo);
        if (!d || d->temporario == proprio)
            continue;
        if (const std::optional<EnvioGravado> envio = base.envioAssentado(d->sequencialPagamento))
            Assenta(*d, *envio, tela);
    }
}

// The folders a run has settled: each once, before the run writes there.
struct PastasAssentadas {
    BaseRemessa &base;
    TelaRemessa &tela;
    QSet<QString> vistas;
    void assenta(const QString &pasta, const QString &proprio = {})
    {
        const QString absoluta = QDir(pasta).absolutePath();
        if (vistas.contains(absoluta))
            return;
        vistas.insert(absoluta);
        AssentaSobras(base, tela, absoluta, proprio);
    }
};

// The existing-file warning and the dialog for another name; a cancelled
// dialog ends the run. A folder chosen in the dialog is settled first.
void OutroNome(const PedidoRemessa &p, ResultadoRemessa &r, PastasAssentadas &pastas, const QString &proprio = {})
{
    p.tela.aviso(u"O arquivo "_qs + r.arquivo + u" já existe no diretório! Por favor, digite outro nome!"_qs);
    const QString escolhido = p.tela.outroNome(r.arquivo);
    if (escolhido.isEmpty())
        throw Abort();
    r.arquivo = escolhido;
    r.nomeArquivo = QFileInfo(escolhido).completeBaseName();
    pastas.assenta(QFileInfo(r.arquivo).absolutePath(), proprio);
}

// The run's journal beside the final name, created exclusively (no other run
// can take its name) with the permissions the umask gives ordinary files, as
// the final file gets them. Empty, with the failure, when it cannot be made.
QString TemporarioExclusivo(const QString &arquivo, const QString &sequencialPagamento, QStringList &falhas)
{
    static const QString Letras = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"_qs;
    int erro = EEXIST;
    for (int tentativa = 0; tentativa < 100 && erro == EEXIST; ++tentativa) {
        QString aleatorio;
        for (int i = 0; i < TamanhoAleatorio; ++i)
            aleatorio += Letras[int(QRandomGenerator::global()->bounded(Letras.size()))];
        const QString caminho = CaminhoDiario(arquivo, sequencialPagamento, aleatorio);
        const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return caminho;
        }
        erro = errno;
    }
    falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + u"Não foi possível criar o arquivo "_qs
                  + arquivo + u": "_qs + QString::fromLocal8Bit(std::strerror(erro));
    return {};
}

// The journal moved beside a final name chosen after it was written: a new
// journal takes its bytes, the old one goes.
QString MudaDiario(const QString &temporario, const QString &arquivo, const QString &sequencialPagamento,
                   QStringList &falhas)
{
    const QString novo = TemporarioExclusivo(arquivo, sequencialPagamento, falhas);
    if (novo.isEmpty())
        return temporario;
    QFile origem(temporario), destino(novo);
    const bool copiado = origem.open(QIODevice::ReadOnly) && destino.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && destino.write(origem.readAll()) == origem.size() && destino.flush();
    destino.close();
    QFile::remove(copiado ? temporario : novo);
    if (!copiado) {
        falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + u"Não foi possível criar o arquivo "_qs
                      + arquivo + u": "_qs + destino.errorString();
        return temporario;
    }
    return novo;
}

// The layout's records into the temporary file; an error names the final file.
void Grava(const PedidoRemessa &p, const RegistroDados &parametro, const QString &temporario, ResultadoRemessa &r)
{
    try {
        TextFileWriter escritor(temporario, u"Windows-1252"_qs, r.arquivo);
        const DadosRemessa dados{p.pagamento, parametro, p.itens, p.agora};
        p.leiaute.escreve(dados, [&](const QString &linha) { escritor.writeLine(linha); }, r.contadores);
        escritor.close();
    } catch (const Exception &e) {
        r.falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + e.message();
    }
}

// The file check on the run's own file, and every payment of the batch in it.
void Confere(const PedidoRemessa &p, const QString &temporario, int quantidadeItens, ResultadoRemessa &r)
{
    try {
        const int banco = p.pagamento.inteiro(u"CODIGO_BANCO"_qs);
        r.falhas << VerificaArquivoRemessa(temporario, banco, p.leiaute.leiauteVerificado(p.pagamento), r.contadores);
    } catch (const Exception &e) {
        r.falhas << e.message();
    }
    if (r.falhas.isEmpty() && r.contadores.itensEscritos != quantidadeItens)
        r.falhas << u"O arquivo contém %1 dos %2 pagamentos do lote!"_qs.arg(r.contadores.itensEscritos).arg(quantidadeItens)
                        + Quebra + u"Tente gerá-lo novamente!"_qs;
}

// The checked file takes its final name only when no file holds it: a hard
// link never replaces a file (where the folder takes none, the name is
// created exclusively and the bytes copied). 0, or the system's error
// (EEXIST: a file holds the name).
int TomaNomeFinal(const QString &temporario, const QString &arquivo)
{
    const QByteArray origem = QFile::encodeName(temporario);
    const QByteArray destino = QFile::encodeName(arquivo);
    if (::link(origem.constData(), destino.constData()) == 0)
        return 0;
    const int erro = errno;
    if (erro != EXDEV && erro != EPERM && erro != ENOTSUP)
        return erro;
    QFile final(arquivo);
    if (!final.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(arquivo) ? EEXIST : EIO;
    QFile conteudo(temporario);
    const bool copiado = conteudo.open(QIODevice::ReadOnly) && final.write(conteudo.readAll()) == conteudo.size() &&
                         final.flush();
    final.close();
    if (!copiado) {
        QFile::remove(arquivo);
        return EIO;
    }
    return 0;
}

// Under the date's lock: a batch that another run sent since the caller read
// it (its stored sending differs from the one the caller saw) is refused,
// naming the file it went in. A batch the caller saw as sent is sent again on
// purpose, and goes.
void RecusaEnviadoPorOutro(const PedidoRemessa &p, const QString &sequencialPagamento)
{
    const EnvioGravado agora = p.base.envioGravado(sequencialPagamento);
    if (!agora.enviado())
        return;
    if (p.pagamento.texto(u"SITUACAO"_qs) == agora.situacao
        && p.pagamento.texto(u"NOME_ARQUIVO"_qs) == agora.nomeArquivo)
        return;
    p.tela.erro(u"O pagamento eletrônico %1 já foi enviado por outra geração de remessa, no arquivo %2!"_qs.arg(
                    sequencialPagamento, agora.nomeArquivo)
                + Quebra + u"Nenhum arquivo foi gravado."_qs);
    throw Abort();
}

// A batch with more items than one file of the layout can number is refused
// before any finding is logged or any file written: cut, its file would be
// refused by the bank or leave payments out.
void RecusaAlemDaCapacidade(const PedidoRemessa &p, int quantidadeItens)
{
    const int capacidade = p.leiaute.capacidadeItens(p.itens);
    if (quantidadeItens <= capacidade)
        return;
    p.tela.erro(u"O pagamento eletrônico %1 tem %2 itens, e um arquivo de remessa do leiaute %3 comporta no máximo %4 "
                u"deles!"_qs.arg(p.pagamento.texto(u"SEQUENCIAL_PAGAMENTO"_qs))
                    .arg(quantidadeItens)
                    .arg(p.leiaute.nome())
                    .arg(capacidade)
                + Quebra + u"Divida os itens em mais de um pagamento eletrônico. Nenhum arquivo foi gravado."_qs);
    throw Abort();
}

// The message of the failure being handled.
QString MensagemDe(const std::exception_ptr &falha)
{
    try {
        std::rethrow_exception(falha);
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return {};
    }
}

} // namespace

QString NomeArquivoRemessa(DateTime hoje, int numeroRemessa)
{
    return u"PG%1%2%3"_qs.arg(hoje.day(), 2, 10, QChar(u'0'))
        .arg(hoje.month(), 2, 10, QChar(u'0'))
        .arg(numeroRemessa, 2, 10, QChar(u'0'));
}

ConsultaValidacao ConsultaParaValidacao(const PedidoRemessa &p, const std::vector<RegistroDados> &itens)
{
    QStringList titulos, fornecedores;
    for (const RegistroDados &item : itens) {
        if (!ehTitulo(item))
            continue;
        titulos << item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs);
        fornecedores << item.texto(u"CODIGO_FORNECEDOR"_qs);
    }
    titulos.removeDuplicates();
    fornecedores.removeDuplicates();
    ConsultaValidacao c;
    if (!titulos.isEmpty())
        c.titulosLiquidados = p.base.titulosLiquidados(titulos);
    if (p.leiaute.validaDocumentos() && !fornecedores.isEmpty()) {
        c.validarCnpjCpf = p.base.validarCnpjCpf();
        if (c.validarCnpjCpf == 1)
            c.tiposPessoa = p.base.tiposPessoa(fornecedores);
    }
    return c;
}

QStringList ValidaItemRemessa(const PedidoRemessa &pedido, const ConsultaValidacao &consulta, const RegistroDados &item)
{
    QStringList achados;
    if (ehTitulo(item)) {
        if (consulta.titulosLiquidados.contains(item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs)))
            achados << u"Título já está liquidado!"_qs;
        if (pedido.leiaute.validaDocumentos() && consulta.validarCnpjCpf == 1) {
            const QString tipo = consulta.tiposPessoa.value(item.texto(u"CODIGO_FORNECEDOR"_qs));
            const QString documento = item.texto(u"CGC_FORNECEDOR"_qs);
            if (tipo == u"F"_qs) {
                if (!pedido.cpfValido(documento))
                    achados << u"CPF "_qs + documento + u" está inválido!"_qs;
            } else if (!pedido.cnpjValido(documento)) {
                achados << u"CNPJ "_qs + documento + u" está inválido!"_qs;
            }
        }
    }
    achados << pedido.leiaute.validaItem(item, pedido.parametro ? *pedido.parametro : RegistroDados());
    achados << pedido.leiaute.validaValores(item, pedido.pagamento.data(u"DATA_PAGAMENTO"_qs), pedido.agora);
    if (item.texto(u"MODALIDADE_PAGAMENTO"_qs).trimmed().isEmpty())
        achados << u"Modalidade de pagamento inválida ou não preenchida!"_qs;
    achados << AchadosDigitosArrecadacao(item);
    return achados;
}

ResultadoRemessa GeraPagamentoEletronico(const PedidoRemessa &p)
{
    ResultadoRemessa r;
    const std::vector<RegistroDados> itens = p.itens.itens();
    RecusaAlemDaCapacidade(p, int(itens.size()));
    r.contadores.ValorTotalPagamento = p.leiaute.valorTotalPagamento(itens);

    // Validation: every finding of every item, kept under the run's own key.
    const qint64 execucao = p.base.novaExecucao();
    const ConsultaValidacao consulta = ConsultaParaValidacao(p, itens);
    for (const RegistroDados &item : itens) {
        const QString titulo = item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs);
        const QString fornecedor = item.texto(u"CODIGO_FORNECEDOR"_qs);
        const QString transferencia = ehTitulo(item) ? QString() : item.texto(u"SEQUENCIAL_ITEM_PAGAMENTO"_qs);
        for (const QString &achado : ValidaItemRemessa(p, consulta, item))
            p.base.gravaLog(execucao, achado, titulo.isEmpty() ? u"0"_qs : titulo, fornecedor, transferencia);
    }
    const std::vector<RegistroDados> log = p.base.logDaExecucao(execucao);
    if (!log.empty()) {
        r.ErroRemessa = 1;
        try {
            p.tela.mostraLog(log, p.pagamento);
        } catch (const Abort &) {
        } catch (const Exception &) {
        }
        p.tela.informa(u"Envio do arquivo cancelado !"_qs);
        throw Abort();
    }
    if (itens.empty() && !p.leiaute.geraArquivoSemItens())
        return r;

    if (!p.parametro || p.parametro->texto(u"DIRETORIO_ARQUIVO_REMESSA"_qs).trimmed().isEmpty()) {
        p.tela.erro(u"É necessário parametrizar o diretório do arquivo de remessa!"_qs);
        throw Abort();
    }
    const RegistroDados &parametro = *p.parametro;

    const DateTime dataPagamento = p.pagamento.data(u"DATA_PAGAMENTO"_qs);
    const QString sequencialPagamento = p.pagamento.texto(u"SEQUENCIAL_PAGAMENTO"_qs);
    const QString pasta = Pasta(parametro.texto(u"DIRETORIO_ARQUIVO_REMESSA"_qs));
    PastasAssentadas pastas{p.base, p.tela, {}};
    QString temporario;
    bool gravado = false; // the final file exists and is the run's
    try {
        p.base.comNumeracaoExclusiva(dataPagamento, [&] {
            pastas.assenta(pasta);
            RecusaEnviadoPorOutro(p, sequencialPagamento);

            // The file's name: today's day and month, the batch date's number.
            r.nomeArquivo = NomeArquivoRemessa(p.agora, p.base.numeroRemessa(dataPagamento));
            r.arquivo = pasta + r.nomeArquivo + p.leiaute.extensao();
            while (QFileInfo::exists(r.arquivo))
                OutroNome(p, r, pastas);

            temporario = TemporarioExclusivo(r.arquivo, sequencialPagamento, r.falhas);
            if (r.falhas.isEmpty())
                Grava(p, parametro, temporario, r);
            if (r.falhas.isEmpty())
                Confere(p, temporario, int(itens.size()), r);
            while (r.falhas.isEmpty() && !gravado) {
                const int erro = TomaNomeFinal(temporario, r.arquivo);
                if (erro == 0) {
                    gravado = true;
                } else if (erro == EEXIST) {
                    OutroNome(p, r, pastas, temporario); // a file took the name meanwhile
                    temporario = MudaDiario(temporario, r.arquivo, sequencialPagamento, r.falhas);
                } else {
                    r.falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + u"O arquivo "_qs + r.arquivo
                                    + u" não pôde ser criado: "_qs + QString::fromLocal8Bit(std::strerror(erro));
                }
            }
            if (!r.falhas.isEmpty()) {
                if (!temporario.isEmpty())
                    QFile::remove(temporario);
                return; // nothing stored: the batch stays as it was
            }
            // The journal stays a second name of the file until the commit.
            p.base.marcaEnviado(sequencialPagamento, p.pagamento.texto(u"SEQUENCIAL_CONTA_CORRENTE"_qs),
                                r.nomeArquivo, CaminhoGravado(r.arquivo));
        });
    } catch (...) {
        if (!gravado) {
            if (!temporario.isEmpty())
                QFile::remove(temporario);
            throw;
        }
        // The update may have been committed before the failure reached the
        // run (a connection lost at the commit): the server tells.
        const Diario diario{temporario, r.arquivo, sequencialPagamento};
        const std::optional<EnvioGravado> envio = p.base.envioAposFalha(sequencialPagamento, dataPagamento);
        if (!envio)
            throw Exception(u"A conexão com o banco de dados falhou ao registrar o envio do pagamento %1 e não foi "
                            u"possível saber se ele ficou marcado como enviado."_qs.arg(sequencialPagamento)
                            + Quebra + u"O arquivo "_qs + r.arquivo + u" ficou no diretório: a próxima geração de "
                              u"remessa neste diretório o mantém ou o remove conforme o pagamento."_qs
                            + Quebra + MensagemDe(std::current_exception()));
        Assenta(diario, *envio, p.tela);
        if (!EnviadoNoArquivo(*envio, r.arquivo))
            throw; // not committed: no file, the batch as it was
        r.enviado = true;
        p.tela.aviso(u"O arquivo "_qs + r.arquivo + u" foi gerado e o pagamento ficou marcado como enviado, mas a "
                     u"confirmação do banco de dados se perdeu com a conexão:"_qs
                     + Quebra + MensagemDe(std::current_exception()));
        return r;
    }
    if (!temporario.isEmpty())
        QFile::remove(temporario);
    if (!r.falhas.isEmpty()) {
        r.ErroRemessa = 1;
        for (const QString &falha : r.falhas)
            p.tela.informa(falha);
        return r;
    }
    r.enviado = true;
    p.tela.informa(p.leiaute.mensagemArquivoGerado(r.arquivo));
    return r;
}
